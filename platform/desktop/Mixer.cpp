#include "platform/desktop/Mixer.h"

#include <algorithm>
#include <cmath>

namespace playroom::desktop {

namespace {
constexpr double kFadeSeconds = 0.005;

// Gentle limiter: transparent up to the knee, then it bends towards full
// scale, so many overlapping effects get louder without hard clipping.
float softClip(float x) {
    constexpr float knee = 0.8f;
    float a = std::fabs(x);
    if (a <= knee) return x;
    float over = (a - knee) / (1.f - knee);
    float y = knee + (1.f - knee) * (over / (1.f + over));
    return x < 0 ? -y : y;
}
}  // namespace

Mixer::Mixer(SoundCache& cache, int outputRate)
    : cache_(cache),
      rate_(outputRate > 0 ? outputRate : 44100),
      fadeFrames_(std::max<size_t>(1, static_cast<size_t>(std::lround(rate_ * kFadeSeconds)))),
      fadeStep_(1.f / static_cast<float>(fadeFrames_)) {}

void Mixer::preload(const std::string& path) { cache_.get(path); }

void Mixer::play(int id, const std::string& path) {
    // Decoding (if the preloader has not reached this file) happens outside the lock.
    SoundRef sound = cache_.get(path);
    if (!sound.pcm) return;
    Voice v;
    v.id = id;
    v.path = path;
    v.pcm = std::move(sound.pcm);
    v.partial = sound.partial;
    v.step = static_cast<double>(v.pcm->rate) / rate_;
    std::lock_guard<std::mutex> lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        // Make room: a voice already fading out goes first, else the oldest.
        auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& o) { return o.stopping; });
        voices_.erase(it != voices_.end() ? it : voices_.begin());
    }
    voices_.push_back(std::move(v));
}

void Mixer::startFade(Voice& v, bool toStop) {
    v.target = 0;
    if (toStop) v.stopping = true;
    else if (!v.stopping) v.pausing = true;
}

void Mixer::stop(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (v.id != id) continue;
        if (v.paused) v.gain = 0;  // silent already: goes at the next render
        startFade(v, true);
    }
}

void Mixer::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (v.paused) v.gain = 0;
        startFade(v, true);
    }
}

void Mixer::pauseAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_)
        if (!v.stopping && !v.paused) startFade(v, false);
}

void Mixer::resumeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) {
        if (v.stopping) continue;
        v.paused = v.pausing = false;
        v.target = 1;
    }
}

size_t Mixer::render(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.f);
    std::lock_guard<std::mutex> lock(mutex_);
    size_t started = 0;
    for (auto& v : voices_) {
        if (v.paused) continue;
        if (v.pos == 0 && v.gain > 0) ++started;
        // The whole sound takes over from its beginning as soon as it is decoded.
        if (v.partial) {
            if (auto whole = cache_.whole(v.path)) {
                v.pcm = std::move(whole);
                v.partial = false;
            }
        }
        const Pcm& p = *v.pcm;
        const size_t n = p.frames();
        const int ch = p.channels;
        const int16_t* s = p.samples.data();
        constexpr float kScale = 1.f / 32768.f;
        for (size_t f = 0; f < frames; ++f) {
            if (v.gain != v.target) {
                v.gain = v.target > v.gain ? std::min(v.target, v.gain + fadeStep_) : std::max(v.target, v.gain - fadeStep_);
            } else if (v.target == 0) {
                if (v.pausing) {
                    v.pausing = false;
                    v.paused = true;
                }
                break;
            }
            auto i = static_cast<size_t>(v.pos);
            if (i >= n) break;  // a partial voice holds here until its whole comes
            float l, r;
            if (v.step == 1.0) {
                l = s[i * ch] * kScale;
                r = ch == 2 ? s[i * ch + 1] * kScale : l;
            } else {
                // Linear interpolation when the file's rate differs from the device's.
                float t = static_cast<float>(v.pos - static_cast<double>(i));
                size_t j = i + 1 < n ? i + 1 : i;
                l = (s[i * ch] + (s[j * ch] - s[i * ch]) * t) * kScale;
                r = ch == 2 ? (s[i * ch + 1] + (s[j * ch + 1] - s[i * ch + 1]) * t) * kScale : l;
            }
            out[2 * f] += l * v.gain;
            out[2 * f + 1] += r * v.gain;
            v.pos += v.step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     return (!v.partial && static_cast<size_t>(v.pos) >= v.pcm->frames()) ||
                                            (v.stopping && v.gain == 0);
                                 }),
                  voices_.end());
    for (size_t k = 0; k < frames * 2; ++k) out[k] = softClip(out[k]);
    return started;
}

size_t Mixer::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

bool Mixer::isPlaying(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_)
        if (v.id == id && !v.stopping && !v.paused && !v.pausing) return true;
    return false;
}

bool Mixer::isPaused(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_)
        if (v.id == id && (v.paused || v.pausing)) return true;
    return false;
}

}  // namespace playroom::desktop
