/*
 * Keeps a list of voices and moves each between waiting, playing and paused. play() starts a
 * decoded sound at once, otherwise it asks for decoding and leaves the voice for update() to
 * start. Times come from the output's own clock, and a voice's position is its offset plus the
 * time since it last started.
 */
#include "platform/web/WebMixer.h"

#include <algorithm>

#include "engine/FileUtils.h"

namespace playroom::web {

namespace {
std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void WebMixer::preload(const std::string& path) { out_.decode(path); }

void WebMixer::begin(Voice& v, double now) {
    out_.start(v.id, v.path, v.offset);
    v.state = VoiceState::Playing;
    v.since = now;
}

void WebMixer::halt(Voice& v) {
    // Waiting and paused voices have nothing running in the output.
    if (v.state == VoiceState::Playing) out_.stop(v.id);
}

void WebMixer::play(int id, const std::string& path) {
    SoundOut::State s = out_.state(path);
    // Checked before the limit, so a broken sound never pushes out a good voice.
    if (s == SoundOut::State::Failed) {
        engine::FileUtils::reportBrokenAsset(baseName(path), "not playable in this browser");
        return;
    }
    if (voices_.size() >= kMaxVoices) {
        halt(voices_.front());
        voices_.erase(voices_.begin());
    }
    double now = out_.now();
    // Stored first, because begin() changes the voice in the list.
    voices_.push_back({id, path, VoiceState::Waiting, now, 0});
    if (s == SoundOut::State::Ready) begin(voices_.back(), now);
    else out_.decode(path);
}

void WebMixer::stop(int id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    halt(*it);
    voices_.erase(it);
}

void WebMixer::stopAll() {
    for (Voice& v : voices_) halt(v);
    voices_.clear();
}

void WebMixer::pauseAll() {
    double now = out_.now();
    for (Voice& v : voices_) {
        if (v.state == VoiceState::Playing) {
            out_.stop(v.id);
            // Started at 10.0 and paused at 12.5, a voice keeps offset 2.5; resumed at 20.0, it
            // stands at 3.5 when the clock reads 21.0. A second pause adds nothing, as the voice
            // is no longer playing.
            v.offset += now - v.since;
        }
        v.state = VoiceState::Paused;
    }
}

void WebMixer::resumeAll() {
    double now = out_.now();
    for (Voice& v : voices_) {
        if (v.state != VoiceState::Paused) continue;
        if (out_.state(v.path) == SoundOut::State::Ready) {
            begin(v, now);
        } else {
            // Paused before its sound was ready: it waits afresh.
            v.state = VoiceState::Waiting;
            v.since = now;
        }
    }
}

void WebMixer::update() {
    double now = out_.now();
    auto finished = [&](Voice& v) {
        switch (v.state) {
            case VoiceState::Paused: return false;
            // The offset counts too, so a resumed sound ends after its remaining part, not its
            // whole length.
            case VoiceState::Playing: return v.offset + (now - v.since) >= out_.duration(v.path);
            case VoiceState::Waiting:
                switch (out_.state(v.path)) {
                    case SoundOut::State::Ready:
                        // Ready, but too late to be heard: the voice is dropped without starting.
                        if (now - v.since > kMaxWait) return true;
                        begin(v, now);
                        return false;
                    case SoundOut::State::Failed:
                        engine::FileUtils::reportBrokenAsset(baseName(v.path), "not playable in this browser");
                        return true;
                    default: return now - v.since > kMaxWait;
                }
        }
        return false;
    };
    // The remaining voices keep their order, which play() needs to find the oldest at the front.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), finished), voices_.end());
}

bool WebMixer::voiceState(int id, VoiceState& state) const {
    for (const Voice& v : voices_)
        if (v.id == id) {
            state = v.state;
            return true;
        }
    // For an unknown id, state is left as the caller set it.
    return false;
}

}  // namespace playroom::web
