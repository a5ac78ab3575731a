// The SDL audio output that the mixer renders into.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/Mixer.h"

namespace playroom::desktop {

class AudioDevice {
public:
    // Frames per device buffer that we ask for: 256 at 44.1 kHz is 5.8 ms.
    static constexpr int kRequestedFrames = 256;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output and starts a mixer on it; false with the reason.
    bool open(SoundCache& cache, std::string& error);
    void close();
    Mixer* mixer() { return mixer_.get(); }
    // SDL's id of the open device (0 when closed): a removal event names it.
    unsigned int id() const { return device_; }
    int rate() const { return rate_; }
    int bufferFrames() const { return frames_; }
    const std::string& driver() const { return driver_; }
    double bufferMilliseconds() const { return rate_ > 0 ? 1000.0 * frames_ / rate_ : 0; }

    // For measuring tap-to-sound latency: remembers the steady-clock time of
    // every buffer in which an effect first sounds, as the buffer goes to the
    // driver, and writes them (nanoseconds, one a line) to `path` on close.
    void recordOnsets(const std::string& path);

private:
    static void callback(void* self, unsigned char* stream, int len);
    unsigned int device_ = 0;
    bool initialised_ = false;
    int rate_ = 0, frames_ = 0;
    std::string driver_;
    std::unique_ptr<Mixer> mixer_;
    std::string onsetPath_;
    std::vector<int64_t> onsets_;  // sized before the device starts; filled by its thread
    std::atomic<size_t> onsetCount_{0};
    void writeOnsets();
};

}  // namespace playroom::desktop
