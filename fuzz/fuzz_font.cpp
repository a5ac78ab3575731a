// Fonts: build one from the bytes, then measure and draw text with it as a label would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto font = engine::Font::fromBytes(std::vector<unsigned char>(data, data + size));
    if (!font) return 0;
    for (const char* text : {"Apple", " 26", "Ã\xa9\xe2\x82\xac\xf0\x9f\x8e\x88"}) {
        engine::Font::Metrics m = font->measure(text, 48.f);
        // Only a size a label can take is drawn; a font claiming a huge one is measured, not drawn.
        if (m.width > 4096 || m.height > 4096 || !(m.width >= 0) || !(m.height >= 0)) continue;
        engine::GlyphBitmap b = font->render(text, 48.f, 2.f);
        if (b.alpha.size() != static_cast<size_t>(b.width > 0 && b.height > 0 ? b.width * b.height : 0)) __builtin_trap();
    }
    return 0;
}
