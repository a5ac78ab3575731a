#include "engine/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

#include "engine/FileUtils.h"

namespace engine {

namespace {

std::atomic<uint64_t> changes{0};

std::mutex& writeMutex() {
    static std::mutex m;
    return m;
}
// Shared, so that a stand-in with state of its own keeps it from call to call.
std::shared_ptr<WriteFunction>& writeFunction() {
    static std::shared_ptr<WriteFunction> f;
    return f;
}

ssize_t writeSome(int fd, const void* data, size_t size) {
    std::shared_ptr<WriteFunction> fn;
    {
        std::lock_guard<std::mutex> lock(writeMutex());
        fn = writeFunction();
    }
    return fn ? (*fn)(fd, data, size) : ::write(fd, data, size);
}

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool writeAll(int fd, const uint8_t* data, size_t size) {
    for (size_t done = 0; done < size;) {
        ssize_t n = writeSome(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

namespace {

// All bytes, then fsync: only a file that is on the disk gets a name.
bool writeAllAndSync(int fd, const uint8_t* data, size_t size, const std::string& what, std::string& error) {
    if (!writeAll(fd, data, size) || ::fsync(fd) != 0) {
        error = reason(what);
        return false;
    }
    return true;
}

// The new name itself is only durable once the folder is flushed.
bool syncFolder(const std::string& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = reason(folder);
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); their names are then as safe as they get.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = reason(folder);
    ::close(fd);
    return ok;
}

// What a write killed half way left: ".NAME.XXXXXX" beside a NAME of ours
// (a .png), untouched for a while. A write in progress is seconds old.
constexpr time_t kStaleSeconds = 15 * 60;

bool looksLikeOurTemporary(const std::string& n) {
    const size_t tail = 7;  // ".XXXXXX"
    if (n.size() < 1 + 4 + tail + 1 || n[0] != '.' || n[n.size() - tail] != '.') return false;
    return n.compare(n.size() - tail - 4, 4, ".png") == 0;
}

void removeStaleTemporaries(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    time_t now = ::time(nullptr);
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!looksLikeOurTemporary(name)) continue;
        std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSeconds)
            ::unlink(path.c_str());
    }
    ::closedir(d);
}

// A hidden temporary file beside `path`, mode 0644; -1 with the reason.
int openTemporary(const std::string& path, std::string& tmp, std::string& error) {
    removeStaleTemporaries(folderOf(path));
    tmp = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = reason(folderOf(path));
        return -1;
    }
    ::fchmod(fd, 0644);
    return fd;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(O_TMPFILE)
// An unnamed file in the folder, linked under its name once complete: a
// kill at any moment leaves no file at all. -1 where the file system has no such files.
int openUnnamed(const std::string& folder) { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644); }

bool linkUnnamed(int fd, const std::string& path) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool renameNoReplace(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}
#else
int openUnnamed(const std::string&) {
    errno = EOPNOTSUPP;
    return -1;
}
bool linkUnnamed(int, const std::string&) {
    errno = EOPNOTSUPP;
    return false;
}
bool renameNoReplace(const std::string&, const std::string&) {
    errno = EINVAL;
    return false;
}
#endif

// Gives the complete temporary file `tmp` the name `path` unless that name is taken.
NewFileResult nameTemporary(const std::string& tmp, const std::string& path, std::string& error) {
    if (renameNoReplace(tmp, path)) return NewFileResult::Written;
    if (errno == EEXIST) return NewFileResult::Exists;
    // No rename-without-replace here (an older kernel, a network file
    // system): a hard link fails just the same on a name that is taken.
    if (::link(tmp.c_str(), path.c_str()) == 0) {
        ::unlink(tmp.c_str());
        return NewFileResult::Written;
    }
    if (errno == EEXIST) return NewFileResult::Exists;
    error = reason(path);
    return NewFileResult::Failed;
}

}  // namespace

void setWriteFunctionForTests(WriteFunction fn) {
    std::lock_guard<std::mutex> lock(writeMutex());
    writeFunction() = fn ? std::make_shared<WriteFunction>(std::move(fn)) : nullptr;
}

bool writeFileReplacing(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    if (!FileUtils::checkOutputPath(path, error)) return false;
    std::string tmp;
    int fd = openTemporary(path, tmp, error);
    if (fd < 0) return false;
    bool ok = writeAllAndSync(fd, data, size, path, error);
    if (::close(fd) != 0 && ok) {
        error = reason(path);
        ok = false;
    }
    // Checked again just before the rename: what stands there now is what gets replaced.
    if (ok && !FileUtils::checkOutputPath(path, error)) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        error = reason(path);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    ++changes;
    return syncFolder(folderOf(path), error);
}

NewFileResult writeNewFile(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return NewFileResult::Failed;
    }
    const std::string folder = folderOf(path);
    NewFileResult result = NewFileResult::Failed;
    if (int fd = openUnnamed(folder); fd >= 0) {
        bool ok = writeAllAndSync(fd, data, size, path, error);
        if (ok && linkUnnamed(fd, path)) result = NewFileResult::Written;
        else if (ok && errno == EEXIST) result = NewFileResult::Exists;
        else if (ok) error = reason(path);
        ::close(fd);
    } else {
        std::string tmp;
        fd = openTemporary(path, tmp, error);
        if (fd < 0) return NewFileResult::Failed;
        bool ok = writeAllAndSync(fd, data, size, path, error);
        if (::close(fd) != 0 && ok) {
            error = reason(path);
            ok = false;
        }
        if (ok) result = nameTemporary(tmp, path, error);
        ::unlink(tmp.c_str());  // gone already when it was renamed
    }
    if (result == NewFileResult::Exists) error = path + ": exists";
    if (result == NewFileResult::Written) ++changes;
    if (result == NewFileResult::Written && !syncFolder(folder, error)) return NewFileResult::Failed;
    return result;
}

bool removeFileDurably(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return true;
        error = reason(path);
        return false;
    }
    ++changes;
    return syncFolder(folderOf(path), error);
}

uint64_t durableChanges() { return changes.load(); }

}  // namespace engine
