#include "platform/desktop/AudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace playroom::desktop {

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(SoundCache& cache, std::string& error) {
    close();
    // How the sound server lists us.
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Playroom");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Game sounds");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    initialised_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kRequestedFrames;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    // SDL converts format and channels for us; rate and buffer size we take as
    // the device offers them, so nothing adds a resampling stage or a queue.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        error = SDL_GetError();
        close();
        return false;
    }
    rate_ = have.freq;
    frames_ = have.samples;
    const char* drv = SDL_GetCurrentAudioDriver();
    driver_ = drv ? drv : "?";
    // The callback can run as soon as the device is unpaused, and not before.
    mixer_ = std::make_unique<Mixer>(cache, rate_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::recordOnsets(const std::string& path) {
    onsetPath_ = path;
    onsets_.assign(onsetPath_.empty() ? 0 : 100000, 0);
    onsetCount_ = 0;
}

void AudioDevice::writeOnsets() {
    if (onsetPath_.empty()) return;
    if (FILE* f = std::fopen(onsetPath_.c_str(), "w")) {
        for (size_t i = 0; i < onsetCount_ && i < onsets_.size(); ++i)
            std::fprintf(f, "%lld\n", static_cast<long long>(onsets_[i]));
        std::fclose(f);
    }
}

void AudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
        writeOnsets();
    }
    mixer_.reset();
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }
}

void AudioDevice::callback(void* self, unsigned char* stream, int len) {
    auto* dev = static_cast<AudioDevice*>(self);
    auto frames = static_cast<size_t>(len) / (2 * sizeof(float));
    if (dev->mixer_->render(reinterpret_cast<float*>(stream), frames) > 0 && dev->onsetCount_ < dev->onsets_.size()) {
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        dev->onsets_[dev->onsetCount_++] = ns.count();
    }
}

}  // namespace playroom::desktop
