// TrueType fonts by file name, measured with stb_truetype. The renderer draws
// glyphs with the same metrics, so a label's measured size is its drawn size.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // width*height coverage, row 0 on top
};

class Font {
public:
    // Null if the file is missing or is not a TrueType font (one log line).
    static Font* get(const std::string& name);
    // A font from the bytes of a TrueType file; null if they are not one.
    static std::unique_ptr<Font> fromBytes(std::vector<unsigned char> bytes);

    struct Metrics {
        float width = 0, height = 0;  // in pixels at the given size
        float ascent = 0;             // baseline distance from the top
    };
    Metrics measure(const std::string& utf8, float pixelSize) const;
    // Rasterises the text into one coverage bitmap of the measured size
    // (rounded up), with `outline` extra pixels on every side.
    GlyphBitmap render(const std::string& utf8, float pixelSize, float outline) const;

    ~Font();

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Decodes UTF-8 into code points; invalid bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s);

}  // namespace engine
