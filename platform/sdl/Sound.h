// Decoded sound effects: 16-bit PCM at the file's own rate, decoded once and
// kept for the whole run so that a tap plays at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace playroom::desktop {

struct Pcm {
    int rate = 0;      // frames per second
    int channels = 0;  // 1 or 2, interleaved
    std::vector<int16_t> samples;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
};

// Decodes a whole MP3 file with libmpg123; null with a reason on failure.
std::shared_ptr<const Pcm> decodeMp3(const std::string& path, std::string& error);

// Every decoded sound by path. get() may be called from the main thread
// while the preloader fills the cache from its own thread.
class SoundCache {
public:
    using Decoder = std::function<std::shared_ptr<const Pcm>(const std::string& path, std::string& error)>;
    explicit SoundCache(Decoder decoder = decodeMp3);
    ~SoundCache();
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // The decoded sound, decoding it now if the preloader has not got to it;
    // null if the file cannot be decoded (reported once through the log).
    std::shared_ptr<const Pcm> get(const std::string& path);
    bool contains(const std::string& path) const;

    // Decodes these files on a worker thread, shortest first, so the short
    // effects a first tap needs are ready soonest.
    void preloadAsync(std::vector<std::string> paths);
    bool preloadDone() const { return preloadDone_.load(); }
    void waitForPreload();

    size_t size() const;
    size_t bytes() const;
    // How many decodes ran (a sound is decoded once unless two threads raced for it).
    size_t decodeCount() const { return decodes_.load(); }

private:
    std::shared_ptr<const Pcm> decodeAndStore(const std::string& path, std::string& error);
    Decoder decoder_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Pcm>> sounds_;
    std::map<std::string, std::string> failed_;  // path -> reason
    std::set<std::string> reported_;             // failures already logged (main thread only)
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> preloadDone_{true};
    std::atomic<size_t> decodes_{0};
};

// Every *.mp3 file directly inside dir, sorted by name.
std::vector<std::string> listMp3Files(const std::string& dir);

}  // namespace playroom::desktop
