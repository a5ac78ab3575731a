// Pictures: the header read that sizes a sprite, then the full decode, which
// refuses any picture over the pixel budget (seeds in seeds/png sit at it).
#include <stb/stb_image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    int w = 0, h = 0, comp = 0;
    bool header = size > 0 && stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp);
    std::vector<uint8_t> rgba;
    int dw = 0, dh = 0;
    if (engine::TextureCache::decode(bytes, dw, dh, rgba)) {
        // A decoded picture is whole: its pixels are all there, at the size the header gave.
        if (rgba.size() != static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4) __builtin_trap();
        if (header && (dw != w || dh != h)) __builtin_trap();
        if (!engine::TextureCache::pictureFits(dw, dh)) __builtin_trap();
    }
    return 0;
}
