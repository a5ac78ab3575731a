/*
 * Builds paths for packaged assets, and reads, tests or appends to files under rules on file type
 * and size. Input named by a path goes through openChecked, which examines the descriptor it has
 * just opened, so readFile and checkFile refuse the same things with the same words. Output paths
 * have their own tests, which do not follow a link standing at the path. The two directories and
 * the set of names already logged are process-wide state, and a path uses the asset directory as
 * it is when the path is built.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "engine/DurableFile.h"
#include "engine/Log.h"

namespace engine {

namespace {
// A static inside a function is built on first use, so the directory is ready even if a static
// object in another source file asks for it during start-up.
std::string& assetDirRef() {
    static std::string d = "assets";
    return d;
}
std::string& writableDirRef() {
    static std::string d = ".";
    return d;
}

constexpr size_t kMB = 1024 * 1024;

const char* kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Picture: return "picture";
        case FileKind::Sound: return "sound";
        case FileKind::Font: return "font";
        case FileKind::Particles: return "particle description";
        case FileKind::Script: return "script";
        case FileKind::Settings: return "settings file";
    }
    return "file";
}

// A null why is allowed and drops the reason, which is why the reading functions can default it to
// null.
void say(std::string* why, const std::string& what) {
    if (why) *why = what;
}

// The unit follows the limit, so a small one is not rounded down to 0 MB: Settings at 64 * 1024
// bytes prints 64 KB, Script prints 4 MB.
std::string tooLarge(FileKind kind) {
    const size_t limit = FileUtils::maxBytes(kind);
    if (limit < kMB) return format("too large for a %s (more than %zu KB)", kindName(kind), limit / 1024);
    return format("too large for a %s (more than %zu MB)", kindName(kind), limit / kMB);
}

// Opens `path` for reading if it is a regular file within the kind's limit.
// O_NONBLOCK: opening a pipe with no writer must not hang.
int openChecked(const std::string& path, FileKind kind, std::string* why) {
    if (path.empty()) {
        say(why, "missing");
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means that a part of the path before the last is not a directory, so the file
        // cannot exist and counts as missing too.
        say(why, errno == ENOENT || errno == ENOTDIR ? "missing" : std::string("cannot be opened: ") + std::strerror(errno));
        return -1;
    }
    // Zeroed so that a failed fstat leaves a mode that is no directory, and the message below
    // falls to "not a regular file".
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        say(why, S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file");
        ::close(fd);
        return -1;
    }
    // A file of exactly the limit passes. The cast makes both sides unsigned; the size of a
    // regular file is not negative.
    if (static_cast<unsigned long long>(st.st_size) > FileUtils::maxBytes(kind)) {
        say(why, tooLarge(kind));
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor from here and must close it; each refusal above has already
    // closed it.
    return fd;
}

// Words for the output messages. A symbolic link shows up only in a mode taken with lstat, since
// fstat and stat describe what was opened or pointed at.
const char* fileType(mode_t m) {
    if (S_ISLNK(m)) return "a symbolic link";
    if (S_ISDIR(m)) return "a directory";
    if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
    if (S_ISFIFO(m)) return "a pipe";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

}  // namespace

void FileUtils::setAssetDir(const std::string& dir) { assetDirRef() = dir; }
const std::string& FileUtils::assetDir() { return assetDirRef(); }
// No function here joins this directory to a path: checkOutputPath and appendToFile use the path
// exactly as given.
void FileUtils::setWritableDir(const std::string& dir) { writableDirRef() = dir; }
const std::string& FileUtils::writableDir() { return writableDirRef(); }

// With the default directory "bg.png" gives "assets/bg.png", while "a/b.png" gives an empty
// string. Empty is the sign of refusal that callers test for.
std::string FileUtils::assetPath(const std::string& name) {
    // Asset names are flat file names chosen by the game; anything that could
    // climb out of the asset directory is refused.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return {};
    return assetDirRef() + "/" + name;
}

// Calls assetPath only for its test of the name, then builds its own path. The folder is joined as
// given, without that test.
std::string FileUtils::assetPathIn(const std::string& folder, const std::string& name) {
    if (assetPath(name).empty()) return {};
    return assetDirRef() + "/" + folder + "/" + name;
}

size_t FileUtils::maxBytes(FileKind kind) {
    // The packaged files are at most a few hundred KB each.
    switch (kind) {
        case FileKind::Picture: return 32 * kMB;
        case FileKind::Sound: return 16 * kMB;
        case FileKind::Font: return 16 * kMB;
        case FileKind::Particles: return 1 * kMB;
        case FileKind::Script: return 4 * kMB;
        case FileKind::Settings: return 64 * 1024;  // a few lines of the desktop's own settings
    }
    // Reached only by a value outside the enumerators; a limit of 0 then lets through nothing but
    // an empty file.
    return 0;
}

std::optional<std::vector<unsigned char>> FileUtils::readFile(const std::string& path, FileKind kind, std::string* why) {
    int fd = openChecked(path, kind, why);
    if (fd < 0) return std::nullopt;
    // Read up to one byte past the limit: a file that grew since fstat is still caught.
    const size_t limit = maxBytes(kind);
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // An interrupted read has delivered nothing and is simply tried again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            say(why, std::string("cannot be read: ") + std::strerror(errno));
            ok = false;
            break;
        }
        if (n == 0) break;
        // Tested before the insert, so data never grows past the limit. A Script may hold 4 MB,
        // which is 64 full buffers; one more byte ends the read with an error.
        if (data.size() + static_cast<size_t>(n) > limit) {
            say(why, tooLarge(kind));
            ok = false;
            break;
        }
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return data;
}

// A refused name becomes an empty path, which openChecked reports as "missing".
std::optional<std::vector<unsigned char>> FileUtils::readAsset(const std::string& name, FileKind kind, std::string* why) {
    return readFile(assetPath(name), kind, why);
}

bool FileUtils::checkFile(const std::string& path, FileKind kind, std::string* why) {
    int fd = openChecked(path, kind, why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// On false, out still holds what was read before the stop, so callers must go by the result and
// not by the text.
bool FileUtils::readStream(std::FILE* in, FileKind kind, std::string& out) {
    const size_t limit = maxBytes(kind);
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        if (out.size() + n > limit) return false;
        out.append(buf, n);
    }
    // fread returns 0 both at the end of the stream and on an error; only ferror tells a complete
    // text from a broken one.
    return !std::ferror(in);
}

// Looks at the type but not the size, so an asset can exist here and still be refused by readAsset
// as too large.
bool FileUtils::assetExists(const std::string& name) {
    std::string p = assetPath(name);
    if (p.empty()) return false;
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::checkOutputPath(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no file name";
        return false;
    }
    struct stat st {};
    // lstat describes a link itself, where stat would describe its target and let the link pass as
    // a regular file.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        why = path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = path + " is " + fileType(st.st_mode) + ", not a regular file";
        return false;
    }
    return true;
}

bool FileUtils::appendToFile(const std::string& path, const std::string& text, std::string& why) {
    // O_NOFOLLOW makes the open fail on a link at the path, and O_NONBLOCK keeps a pipe without a
    // reader from hanging it. O_APPEND puts each write at the current end of the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        struct stat st {};
        // The open has failed, so the path is looked at again only to word the reason: what stands
        // there if it is no regular file, else the system's error.
        why = ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)
                  ? path + " is " + fileType(st.st_mode) + ", not a regular file"
                  : path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Some things that are not regular files can still be opened for writing, such as a device, so
    // the type is tested on the descriptor before anything is written.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) why = path + " is " + fileType(st.st_mode) + ", not a regular file";
    else if (!(ok = writeAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        why = path + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

void FileUtils::reportBrokenAsset(const std::string& name, const char* what) {
    static std::set<std::string> reported;
    // insert reports true only for a new name. The name alone is the key, so a second, different
    // fault of the same asset is not logged.
    if (reported.insert(name).second) logError("asset %s: %s", name.c_str(), what);
}

}  // namespace engine
