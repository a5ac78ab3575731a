// Sound effects in the browser: the engine's ids on Web Audio voices.
// The browser decodes the MP3s itself, asynchronously; a sound asked for
// before its decoding ends starts as soon as it is ready, unless it was
// stopped meanwhile or waited so long that it would come too late. Pausing
// remembers where each voice was; resuming starts it again from there.
#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "platform/web/Page.h"

namespace playroom::web {

class WebMixer : public engine::AudioBackend {
public:
    // More voices than a child can tap for: past this the oldest one goes.
    static constexpr size_t kMaxVoices = 32;
    // A sound still not decoded this long after it was asked for is dropped:
    // heard later it would belong to nothing on the screen.
    static constexpr double kMaxWait = 1.0;

    explicit WebMixer(SoundOut& out) : out_(out) {}

    void preload(const std::string& path) override;
    void play(int id, const std::string& path) override;
    void stop(int id) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;

    // Once a frame: starts voices whose sound is now decoded, forgets
    // finished ones, drops those that waited too long.
    void update();

    enum class VoiceState { Waiting, Playing, Paused };
    size_t voiceCount() const { return voices_.size(); }
    // The voice's state, or false if there is no such voice.
    bool voiceState(int id, VoiceState& state) const;

private:
    struct Voice {
        int id = 0;
        std::string path;
        VoiceState state = VoiceState::Waiting;
        double since = 0;   // audio clock: when it was asked for (waiting) or started (playing)
        double offset = 0;  // seconds into the sound where playing (re)started
    };
    void begin(Voice& v, double now);
    void halt(Voice& v);

    SoundOut& out_;
    std::vector<Voice> voices_;  // oldest first
};

}  // namespace playroom::web
