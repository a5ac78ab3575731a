// Decoded sound effects: 16-bit PCM at the file's own rate.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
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

// A sound as a voice gets it: the whole of it, or (partial) only its
// beginning while the whole is being decoded.
struct SoundRef {
    std::shared_ptr<const Pcm> pcm;
    bool partial = false;
};

// Every decoded sound by path, so that a tap plays at once. A short sound is
// kept whole; of a long one only its beginning stays between plays, and the
// whole is decoded again on a worker when it plays (the beginning plays
// meanwhile), kept while it plays and for a while after, within a budget.
// get() may be called from the main thread while the worker fills the
// cache, whole() from the audio thread.
class SoundCache {
public:
    using Decoder = std::function<std::shared_ptr<const Pcm>(const std::string& path, std::string& error)>;
    // Longer sounds keep only their first kHeadSeconds between plays.
    static constexpr double kLongSeconds = 1.0;
    static constexpr double kHeadSeconds = 0.4;
    // Bytes of whole long sounds kept once they stop playing (least recently played go first).
    static constexpr size_t kWholeBudget = 4u << 20;

    explicit SoundCache(Decoder decoder = decodeMp3);
    ~SoundCache();
    SoundCache(const SoundCache&) = delete;
    SoundCache& operator=(const SoundCache&) = delete;

    // The sound to play, decoding it now if the preloader has not got to
    // it; a partial one asks the worker for the whole. Null if the file
    // cannot be decoded (reported once through the log).
    SoundRef get(const std::string& path);
    // The whole of a long sound once decoded, else null; never decodes, never waits on a decode.
    std::shared_ptr<const Pcm> whole(const std::string& path);
    bool contains(const std::string& path) const;

    // Decodes these files on the worker thread, shortest first, so the short
    // effects a first tap needs are ready soonest.
    void preloadAsync(std::vector<std::string> paths);
    bool preloadDone() const { return preloadLeft_.load() == 0; }
    void waitForPreload();
    // Waits until the worker has nothing left to do (tests).
    void waitIdle();

    size_t size() const;
    // Bytes of decoded sound held: beginnings, whole sounds and wholes kept.
    size_t bytes() const;
    // How many decodes ran.
    size_t decodeCount() const { return decodes_.load(); }

private:
    struct Job {
        std::string path;
        bool forPlay;  // a whole wanted by a voice, not a preload
    };
    std::shared_ptr<const Pcm> decodeAndStore(const std::string& path, bool keepWhole, std::string& error);
    void keepWhole(const std::string& path, std::shared_ptr<const Pcm> pcm);  // mutex_ held
    void work();
    Decoder decoder_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::string, std::shared_ptr<const Pcm>> sounds_;  // whole, or a long sound's beginning
    std::set<std::string> heads_;                               // sounds_ that hold only a beginning
    std::map<std::string, std::shared_ptr<const Pcm>> wholes_;  // long sounds decoded whole
    std::vector<std::string> recent_;                           // wholes_, least recently played first
    std::map<std::string, std::string> failed_;                 // path -> reason
    std::set<std::string> reported_;                            // failures already logged (main thread only)
    std::deque<Job> jobs_;
    bool busy_ = false;
    std::thread worker_;
    bool stop_ = false;
    std::atomic<size_t> preloadLeft_{0};
    std::atomic<size_t> decodes_{0};
};

// Every *.mp3 file directly inside dir, sorted by name.
std::vector<std::string> listMp3Files(const std::string& dir);

}  // namespace playroom::desktop
