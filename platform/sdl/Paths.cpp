#include "platform/sdl/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace playroom::desktop {

Env processEnv() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

namespace {
// Unset and empty variables both come out as an empty string, so callers have one case to test
// for.
std::string nonEmpty(const Env& env, const char* name) {
    const char* v = env(name);
    return v && *v ? std::string(v) : std::string();
}
}  // namespace

std::string homeDir(const Env& env) {
    std::string h = nonEmpty(env, "HOME");
    if (!h.empty()) return h;
    // The passwd entry lives in storage owned by the C library; returning a string copies the path
    // out before another call can overwrite it.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

namespace {
// The XDG base-directory rules ignore relative values.
std::string xdgDir(const Env& env, const char* name, const char* underHome) {
    // With HOME=/home/u, XDG_DATA_HOME=/data gives /data/playroom, while the relative value "data"
    // counts as unset and gives /home/u/.local/share/playroom.
    std::string base = nonEmpty(env, name);
    if (base.empty() || base[0] != '/') base = homeDir(env) + underHome;
    return base + "/playroom";
}
}  // namespace

std::string defaultDataDir(const Env& env) { return xdgDir(env, "XDG_DATA_HOME", "/.local/share"); }

std::string defaultStateDir(const Env& env) { return xdgDir(env, "XDG_STATE_HOME", "/.local/state"); }

std::string picturesDir(const Env& env) {
    std::string home = homeDir(env);
    std::string config = nonEmpty(env, "XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = home + "/.config";
    // Lines look like XDG_PICTURES_DIR="$HOME/Pictures"; only $HOME-relative
    // or absolute paths are allowed there.
    std::ifstream f(config + "/user-dirs.dirs");
    for (std::string line; std::getline(f, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        if (line.compare(0, key.size(), key) != 0) continue;
        auto end = line.find('"', key.size());
        if (end == std::string::npos) continue;
        std::string v = line.substr(key.size(), end - key.size());
        if (v.compare(0, 5, "$HOME") == 0) v = home + v.substr(5);
        while (v.size() > 1 && v.back() == '/') v.pop_back();
        // "$HOME/" alone means the directory is disabled; fall back then.
        if (!v.empty() && v[0] == '/' && v != home) return v;
    }
    return home + "/Pictures";
}

bool isDirectory(const std::string& path) {
    // stat follows symbolic links, so a link to a directory counts as one.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeDirectories(const std::string& path, std::string& error, unsigned mode) {
    if (path.empty()) {
        error = "empty path";
        return false;
    }
    // Starting at 1 skips the root slash. For /a/b the rounds try /a, then the whole path once no
    // slash is left.
    for (size_t pos = 1;; ++pos) {
        pos = path.find('/', pos);
        std::string part = path.substr(0, pos);
        // A prefix that exists already is fine and keeps its own mode.
        if (!part.empty() && ::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            error = part + ": " + std::strerror(errno);
            return false;
        }
        if (pos == std::string::npos) break;
    }
    // mkdir also says EEXIST for a plain file at that path, so only this check tells it from a
    // folder.
    if (!isDirectory(path)) {
        error = path + ": not a directory";
        return false;
    }
    return true;
}

std::string executableDir() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the length has to come from n.
    std::string self(buf, static_cast<size_t>(n));
    auto slash = self.rfind('/');
    // /opt/game/play gives /opt/game; a binary directly under the root gives "/" rather than an
    // empty string.
    return slash == std::string::npos || slash == 0 ? "/" : self.substr(0, slash);
}

CopyResult copyToNewFile(const std::string& src, const std::string& dst, std::string& error) {
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = src + ": " + std::strerror(errno);
        return CopyResult::Failed;
    }
    int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        int e = errno;
        error = dst + ": " + std::strerror(e);
        ::close(in);
        return e == EEXIST ? CopyResult::TargetExists : CopyResult::Failed;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = src + ": " + std::strerror(errno);
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                error = dst + ": " + std::strerror(errno);
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (::close(out) != 0 && ok) {
        error = dst + ": " + std::strerror(errno);
        ok = false;
    }
    ::close(in);
    // A half-written picture is worse than none.
    if (!ok) ::unlink(dst.c_str());
    return ok ? CopyResult::Copied : CopyResult::Failed;
}

}  // namespace playroom::desktop
