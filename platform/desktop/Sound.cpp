#include "platform/desktop/Sound.h"

#include <dirent.h>
#include <mpg123.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace playroom::desktop {

namespace {

struct Handle {
    mpg123_handle* h = nullptr;
    ~Handle() {
        if (h) {
            mpg123_close(h);
            mpg123_delete(h);
        }
    }
};

void initLibrary() {
    // A no-op in current libmpg123, required once by older ones.
    static const int once = mpg123_init();
    (void)once;
}

// The game's longest tune lasts well under a minute.
constexpr size_t kMaxSoundSeconds = 5 * 60;

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

}  // namespace

std::shared_ptr<const Pcm> decodeMp3(const std::string& path, std::string& error) {
    // A device or a huge file behind the name is never handed to the decoder.
    if (!engine::FileUtils::checkFile(path, engine::FileKind::Sound, &error)) return nullptr;
    initLibrary();
    int err = MPG123_OK;
    Handle mh;
    mh.h = mpg123_new(nullptr, &err);
    if (!mh.h) {
        error = mpg123_plain_strerror(err);
        return nullptr;
    }
    mpg123_param(mh.h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // 16-bit output at the file's own rate and channel count: no resampling here.
    mpg123_format_none(mh.h);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i) mpg123_format(mh.h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(mh.h, path.c_str()) != MPG123_OK) {
        error = mpg123_strerror(mh.h);
        return nullptr;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(mh.h, &rate, &channels, &encoding) != MPG123_OK) {
        error = std::string("not an MP3 stream (") + mpg123_strerror(mh.h) + ")";
        return nullptr;
    }
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = static_cast<int>(rate);
    pcm->channels = channels;
    off_t expected = mpg123_length(mh.h);
    // The length comes from the file's own header, which a broken file may
    // fill with anything: reserve only what its bytes could really hold
    // (no MP3 packs more than a few dozen samples into a byte).
    if (expected > 0 && expected <= static_cast<off_t>(fileSize(path)) * 48) pcm->samples.reserve(static_cast<size_t>(expected) * static_cast<size_t>(channels));
    unsigned char buf[16384];
    for (;;) {
        size_t got = 0;
        int r = mpg123_read(mh.h, buf, sizeof buf, &got);
        if (got > 0) {
            const auto* s = reinterpret_cast<const int16_t*>(buf);
            pcm->samples.insert(pcm->samples.end(), s, s + got / sizeof(int16_t));
            // A few kilobytes of a low-rate stream can decode to hours: sounds are short.
            if (pcm->samples.size() > static_cast<size_t>(rate) * static_cast<size_t>(channels) * kMaxSoundSeconds) {
                error = "longer than " + std::to_string(kMaxSoundSeconds / 60) + " minutes";
                return nullptr;
            }
        }
        if (r == MPG123_DONE) break;
        if (r == MPG123_NEW_FORMAT) {
            long nr = 0;
            int nc = 0, ne = 0;
            mpg123_getformat(mh.h, &nr, &nc, &ne);
            if (nr != rate || nc != channels) {
                error = "the stream changes its format midway";
                return nullptr;
            }
            continue;
        }
        if (r != MPG123_OK) {
            error = mpg123_strerror(mh.h);
            return nullptr;
        }
    }
    // A partial last frame would shift the channels of a stereo sound.
    pcm->samples.resize(pcm->frames() * static_cast<size_t>(channels));
    if (pcm->frames() == 0) {
        error = "no audio in the file";
        return nullptr;
    }
    // A file cut short still decodes up to the cut. Where the encoder's Info
    // tag gave the exact length, a sound that ends more than a frame early is
    // broken: silence and the reason rather than half a sound.
    long delay = -1;
    double unused = 0;
    if (expected > 0 && mpg123_getstate(mh.h, MPG123_ENC_DELAY, &delay, &unused) == MPG123_OK && delay >= 0 &&
        pcm->frames() + 1152 < static_cast<size_t>(expected)) {
        error = "the file is cut short (" + std::to_string(pcm->frames()) + " of " + std::to_string(expected) +
                " samples)";
        return nullptr;
    }
    pcm->samples.shrink_to_fit();
    return pcm;
}

namespace {

bool isLong(const Pcm& p) { return p.seconds() > SoundCache::kLongSeconds; }

std::shared_ptr<const Pcm> beginningOf(const Pcm& whole) {
    auto head = std::make_shared<Pcm>();
    head->rate = whole.rate;
    head->channels = whole.channels;
    auto frames = std::min(whole.frames(), static_cast<size_t>(SoundCache::kHeadSeconds * whole.rate));
    head->samples.assign(whole.samples.begin(),
                         whole.samples.begin() + static_cast<std::ptrdiff_t>(frames * static_cast<size_t>(whole.channels)));
    return head;
}

size_t bytesOf(const Pcm& p) { return p.samples.size() * sizeof(int16_t); }

}  // namespace

SoundCache::SoundCache(Decoder decoder) : decoder_(std::move(decoder)) {
    worker_ = std::thread([this] { work(); });
}

SoundCache::~SoundCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SoundCache::keepWhole(const std::string& path, std::shared_ptr<const Pcm> pcm) {
    wholes_[path] = std::move(pcm);
    recent_.erase(std::remove(recent_.begin(), recent_.end(), path), recent_.end());
    recent_.push_back(path);
    // Over the budget, the least recently played wholes that no voice holds go.
    size_t kept = 0;
    for (auto& [p, w] : wholes_) kept += bytesOf(*w);
    for (size_t i = 0; i + 1 < recent_.size() && kept > kWholeBudget;) {
        auto it = wholes_.find(recent_[i]);
        if (it->second.use_count() > 1) {
            ++i;
            continue;
        }
        kept -= bytesOf(*it->second);
        wholes_.erase(it);
        recent_.erase(recent_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::shared_ptr<const Pcm> SoundCache::decodeAndStore(const std::string& path, bool keep, std::string& error) {
    ++decodes_;
    auto pcm = decoder_(path, error);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pcm) {
        // A long sound whose beginning is known ends there rather than never.
        auto known = sounds_.find(path);
        if (known != sounds_.end()) keepWhole(path, known->second);
        else failed_.emplace(path, error);
        return nullptr;
    }
    if (!isLong(*pcm)) {
        // If another decode won the race, keep its copy so every voice shares one.
        return sounds_.emplace(path, pcm).first->second;
    }
    if (sounds_.emplace(path, beginningOf(*pcm)).second) heads_.insert(path);
    if (keep) keepWhole(path, pcm);
    return pcm;
}

SoundRef SoundCache::get(const std::string& path) {
    std::string reason;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto w = wholes_.find(path);
        if (w != wholes_.end()) {
            auto pcm = w->second;
            keepWhole(path, pcm);  // played again: now the most recent
            return {pcm, false};
        }
        auto it = sounds_.find(path);
        if (it != sounds_.end()) {
            if (!heads_.count(path)) return {it->second, false};
            // Only its beginning is here: the worker decodes the whole first of all.
            jobs_.push_front({path, true});
            wake_.notify_one();
            return {it->second, true};
        }
        auto f = failed_.find(path);
        if (f != failed_.end()) reason = f->second;
    }
    std::shared_ptr<const Pcm> pcm;
    if (reason.empty()) pcm = decodeAndStore(path, true, reason);
    if (!pcm && reported_.insert(path).second) engine::logError("sound %s cannot be decoded: %s", path.c_str(), reason.c_str());
    return {pcm, false};
}

std::shared_ptr<const Pcm> SoundCache::whole(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto w = wholes_.find(path);
    return w != wholes_.end() ? w->second : nullptr;
}

bool SoundCache::contains(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sounds_.count(path) > 0;
}

void SoundCache::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        bool needed = job.forPlay ? !wholes_.count(job.path) : !sounds_.count(job.path) && !failed_.count(job.path);
        if (needed) {
            busy_ = true;
            lock.unlock();
            std::string error;
            decodeAndStore(job.path, job.forPlay, error);
            lock.lock();
            busy_ = false;
        }
        if (!job.forPlay) --preloadLeft_;
        idle_.notify_all();
    }
}

void SoundCache::preloadAsync(std::vector<std::string> paths) {
    std::vector<std::pair<long long, std::string>> bySize;
    bySize.reserve(paths.size());
    for (auto& p : paths) bySize.emplace_back(fileSize(p), std::move(p));
    std::sort(bySize.begin(), bySize.end());
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [size, path] : bySize) jobs_.push_back({std::move(path), false});
    preloadLeft_ += bySize.size();
    wake_.notify_one();
}

void SoundCache::waitForPreload() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return preloadLeft_ == 0 || stop_; });
}

void SoundCache::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return (jobs_.empty() && !busy_) || stop_; });
}

size_t SoundCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sounds_.size();
}

size_t SoundCache::bytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (auto& [path, pcm] : sounds_) n += bytesOf(*pcm);
    for (auto& [path, pcm] : wholes_) n += bytesOf(*pcm);
    return n;
}

std::vector<std::string> listMp3Files(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) out.push_back(dir + "/" + name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace playroom::desktop
