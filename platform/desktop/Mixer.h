// The sound-effect mixer: every playing effect is a voice summed into a
// stereo float buffer. The engine calls it on the main thread; render() runs
// on the audio device's thread (or a test's), so both sides share one lock.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "platform/desktop/Sound.h"

namespace playroom::desktop {

class Mixer : public engine::AudioBackend {
public:
    // More voices than a child can tap for: past this the oldest one goes.
    static constexpr size_t kMaxVoices = 32;

    Mixer(SoundCache& cache, int outputRate);

    void preload(const std::string& path) override;
    void play(int id, const std::string& path) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;

    // Mixes the next `frames` frames of interleaved stereo into out
    // (overwritten); returns how many effects sound for the first time in it.
    size_t render(float* out, size_t frames);

    int outputRate() const { return rate_; }
    // Frames of the short fade that stops and pauses use (no click).
    size_t fadeFrames() const { return fadeFrames_; }
    size_t voiceCount() const;
    bool isPlaying(int id) const;
    bool isPaused(int id) const;

private:
    struct Voice {
        int id = 0;
        std::string path;
        std::shared_ptr<const Pcm> pcm;
        bool partial = false;  // pcm is the sound's beginning; the whole is on its way
        double pos = 0;   // in source frames
        double step = 1;  // source frames per output frame
        float gain = 1, target = 1;
        bool stopping = false;  // fading out, then gone
        bool pausing = false;   // fading out, then held
        bool paused = false;
    };
    void startFade(Voice& v, bool toStop);

    SoundCache& cache_;
    int rate_;
    size_t fadeFrames_;
    float fadeStep_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

}  // namespace playroom::desktop
