#include "platform/desktop/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/DurableFile.h"
#include "engine/FileUtils.h"

namespace playroom::desktop {

Env processEnv() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

namespace {
std::string nonEmpty(const Env& env, const char* name) {
    const char* v = env(name);
    return v && *v ? std::string(v) : std::string();
}
}  // namespace

std::string homeDir(const Env& env) {
    std::string h = nonEmpty(env, "HOME");
    if (!h.empty()) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

namespace {
// The XDG base-directory rules ignore relative values.
std::string xdgDir(const Env& env, const char* name, const char* underHome) {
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
    auto bytes = engine::FileUtils::readFile(config + "/user-dirs.dirs", engine::FileKind::Settings);
    std::istringstream f(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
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

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeDirectories(const std::string& path, std::string& error, unsigned mode) {
    if (path.empty()) {
        error = "empty path";
        return false;
    }
    for (size_t pos = 1;; ++pos) {
        pos = path.find('/', pos);
        std::string part = path.substr(0, pos);
        if (!part.empty() && ::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            error = part + ": " + std::strerror(errno);
            return false;
        }
        if (pos == std::string::npos) break;
    }
    if (!isDirectory(path)) {
        error = path + ": not a directory";
        return false;
    }
    return true;
}

bool usableDirectory(const std::string& path, std::string& error) {
    if (!makeDirectories(path, error)) return false;
    std::string probe = path + "/.playroom-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string sessionDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && runtime[0] == '/' && isDirectory(runtime) ? runtime : "/tmp";
    std::string dir = base + "/playroom-XXXXXX";
    if (!::mkdtemp(dir.data())) return {};
    return dir;
}

CopyResult copyToNewFile(const std::string& src, const std::string& dst, std::string& error) {
    std::string why;
    auto bytes = engine::FileUtils::readFile(src, engine::FileKind::Picture, &why);
    if (!bytes) {
        error = src + ": cannot be read (" + why + ")";
        return CopyResult::Failed;
    }
    // Never written under its own name: the copy is complete before it has one.
    switch (engine::writeNewFile(dst, bytes->data(), bytes->size(), error)) {
        case engine::NewFileResult::Written: return CopyResult::Copied;
        case engine::NewFileResult::Exists: return CopyResult::TargetExists;
        case engine::NewFileResult::Failed: break;
    }
    return CopyResult::Failed;
}

std::string absolutePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) return path;
    std::string base(buf);
    std::string rel = path;
    while (rel.compare(0, 2, "./") == 0) rel.erase(0, 2);
    if (rel == ".") return base;
    return (base == "/" ? "" : base) + "/" + rel;
}

}  // namespace playroom::desktop
