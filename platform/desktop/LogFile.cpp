#include "platform/desktop/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/desktop/Paths.h"

namespace playroom::desktop {

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::open(const std::string& dir, std::string& error) {
    // The XDG rules: a state folder that is missing is made for the user alone.
    if (!makeDirectories(dir, error, 0700)) return false;
    path_ = dir + "/" + kName;
    return begin(error);
}

bool LogFile::begin(std::string& error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bytes_ = 0;
    // The previous file goes aside as a whole (a symbolic link is renamed, never followed).
    if (std::rename(path_.c_str(), (path_ + ".1").c_str()) != 0 && errno != ENOENT) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void LogFile::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return;
    std::string text = line + "\n";
    if (bytes_ > 0 && bytes_ + text.size() > maxBytes_) {
        std::string ignored;
        if (!begin(ignored)) return;
    }
    // One line longer than a whole file is cut, so the bound holds.
    if (text.size() > maxBytes_) text = text.substr(0, maxBytes_ - 1) + "\n";
    for (size_t done = 0; done < text.size();) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk: the game goes on without its log
        done += static_cast<size_t>(n);
    }
    bytes_ += text.size();
}

}  // namespace playroom::desktop
