// The desktop game's diagnostic log: a small file in the user's state
// directory, with the previous one kept beside it, so a parent can send it
// with a report and nothing piles up on the disk.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

namespace playroom::desktop {

class LogFile {
public:
    static constexpr const char* kName = "playroom.log";
    // At most this many bytes in each of the two files.
    explicit LogFile(size_t maxBytes = 256 * 1024) : maxBytes_(maxBytes) {}
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Begins DIR/playroom.log afresh (made private to the user), the last
    // run's moved to playroom.log.1; false with the reason.
    bool open(const std::string& dir, std::string& error);
    // Appends one line at once (a crash loses nothing); a full file is moved
    // aside and a new one begun. Writing never fails the game. Any thread.
    void write(const std::string& line);
    const std::string& path() const { return path_; }

private:
    bool begin(std::string& error);

    std::mutex mutex_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    int fd_ = -1;
    std::string path_;
};

}  // namespace playroom::desktop
