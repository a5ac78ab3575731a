// The headless script: any text either parses into commands or fails with "line N: ...".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The explicit size keeps zero bytes inside the text.
    auto r = playroom::headless::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.ok()) {
        // A failed parse must also hand back no commands, so half a script can never be run.
        if (r.error.compare(0, 5, "line ") != 0 || !r.commands.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& c : r.commands) {
        // isfinite() is needed beside the sign test, because a NaN compares false with 0 and would
        // pass it.
        if (c.line < 1 || !std::isfinite(c.seconds) || c.seconds < 0 || c.steps < 1 || c.finger < 0 ||
            !std::isfinite(c.x1) || !std::isfinite(c.y1) || !std::isfinite(c.x2) || !std::isfinite(c.y2))
            __builtin_trap();
    }
    return 0;
}
