// Sounds: the desktop's whole-file MP3 decode, from a file in memory.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/desktop/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("fuzz.mp3", 0);
    if (fd < 0) return 0;
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    std::string error;
    auto pcm = playroom::desktop::decodeMp3("/proc/self/fd/" + std::to_string(fd), error);
    if (pcm) {
        // A decoded sound has whole frames of one or two channels at a real rate.
        if (pcm->channels < 1 || pcm->channels > 2 || pcm->rate <= 0 || pcm->frames() == 0 ||
            pcm->samples.size() % static_cast<size_t>(pcm->channels) != 0)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a failure always says why
    }
    return 0;
}
