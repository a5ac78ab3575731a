/*
 * Loads TrueType fonts, measures text and draws it into coverage bitmaps through stb_truetype.
 * Font::get reads the file and caches the result, and fromBytes accepts the bytes only after
 * checks made before and after stb_truetype parses them. measure and render decode the text and
 * advance a pen by the same advances and kerning, so render can size its bitmap from measure; a
 * change to the spacing in one must be made in the other.
 */
#include "engine/Font.h"

#include <cmath>
#include <map>

#include <stb/stb_truetype.h>

#include "engine/FileUtils.h"
#include "engine/FontCheck.h"

namespace engine {

// info keeps a pointer into data, so the bytes must stay unchanged and in place as long as info is
// used. The vertical metrics are in font units, with descent normally negative.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

// Defined here because destroying impl_ needs the complete Impl, which the header only declares.
Font::~Font() = default;

// The lead byte gives the length and the top bits, and each following byte adds six. For C3 A9 the
// lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1Fu; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0Fu; len = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07u; len = 4; }
        else { out.push_back(0xFFFD); ++i; continue; }
        if (i + len > s.size()) { out.push_back(0xFFFD); break; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh: C3
        // 41 gives U+FFFD and then "A".
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::unique_ptr<Font> Font::fromBytes(std::vector<unsigned char> bytes) {
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<Font> f(new Font());
    f->impl_ = std::make_unique<Impl>();
    f->impl_->data = std::move(bytes);
    auto& d = f->impl_->data;
    bool ok = false;
    int offset = d.size() >= 12 ? stbtt_GetFontOffsetForIndex(d.data(), 0) : -1;
    // stbtt_InitFont trusts the table directory; check it stays inside the file first.
    if (offset >= 0 && static_cast<size_t>(offset) + 12 <= d.size()) {
        // The table count is a big-endian 16-bit number at byte 4 of a 12-byte header; directory
        // records of 16 bytes each follow it.
        size_t numTables = (static_cast<size_t>(d[offset + 4]) << 8) | d[offset + 5];
        bool inside = static_cast<size_t>(offset) + 12 + numTables * 16 <= d.size();
        for (size_t t = 0; inside && t < numTables; ++t) {
            const unsigned char* e = d.data() + offset + 12 + t * 16;
            size_t off = (size_t(e[8]) << 24) | (size_t(e[9]) << 16) | (size_t(e[10]) << 8) | e[11];
            size_t len = (size_t(e[12]) << 24) | (size_t(e[13]) << 16) | (size_t(e[14]) << 8) | e[15];
            // Testing off first keeps the subtraction from wrapping. In a file of 1000 bytes, a
            // table at 900 with length 200 fails, because only 100 bytes remain.
            if (off > d.size() || len > d.size() - off) inside = false;
        }
        // The order matters: fontTablesFit must pass before stbtt_InitFont follows the tables, and
        // fontReadsStayInside needs the info that stbtt_InitFont fills in.
        if (inside && fontTablesFit(d, offset) && stbtt_InitFont(&f->impl_->info, d.data(), offset) &&
            fontReadsStayInside(d, f->impl_->info)) {
            stbtt_GetFontVMetrics(&f->impl_->info, &f->impl_->ascent, &f->impl_->descent, &f->impl_->lineGap);
            // The pixel scale is a height divided by ascent - descent, so that difference must be
            // above zero.
            ok = f->impl_->ascent > f->impl_->descent;
        }
    }
    if (!ok) f.reset();
    return f;
}

// The cache owns the fonts and drops none while the program runs, so callers may keep the pointer
// but must not delete it.
Font* Font::get(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Font>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<Font> f;
    std::string why;
    if (auto bytes = FileUtils::readAsset(name, FileKind::Font, &why)) {
        f = fromBytes(std::move(*bytes));
        if (!f) FileUtils::reportBrokenAsset(name, "not a TrueType font");
    } else {
        FileUtils::reportBrokenAsset(name, why.c_str());
    }
    Font* raw = f.get();
    // A failed load is stored as null too, so a broken font is not read again on each request.
    cache.emplace(name, std::move(f));
    return raw;
}

// The scale turns font units into pixels. With ascent 1900, descent -500 and px 24 it is 24 / 2400
// = 0.01, so an advance of 1200 moves the pen 12 pixels.
Font::Metrics Font::measure(const std::string& utf8, float px) const {
    Metrics m;
    const auto& I = *impl_;
    float scale = stbtt_ScaleForPixelHeight(&I.info, px);
    auto cps = decodeUtf8(utf8);
    float x = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&I.info, static_cast<int>(cps[i]), &adv, &lsb);
        x += static_cast<float>(adv) * scale;
        // Kerning belongs to a pair, so the last character has none.
        if (i + 1 < cps.size())
            x += static_cast<float>(stbtt_GetCodepointKernAdvance(&I.info, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1]))) * scale;
    }
    m.width = std::ceil(x);
    m.height = std::ceil(static_cast<float>(I.ascent - I.descent) * scale);
    m.ascent = static_cast<float>(I.ascent) * scale;
    return m;
}

GlyphBitmap Font::render(const std::string& utf8, float px, float outline) const {
    GlyphBitmap bmp;
    Metrics m = measure(utf8, px);
    // An outline of 1.5 gives a pad of 2, which makes the bitmap 4 pixels wider and higher.
    int pad = static_cast<int>(std::ceil(outline));
    bmp.width = static_cast<int>(m.width) + 2 * pad;
    bmp.height = static_cast<int>(m.height) + 2 * pad;
    // Empty text without an outline has no width and returns with no coverage bytes.
    if (bmp.width <= 0 || bmp.height <= 0) return bmp;
    bmp.alpha.assign(static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height), 0);
    const auto& I = *impl_;
    float scale = stbtt_ScaleForPixelHeight(&I.info, px);
    auto cps = decodeUtf8(utf8);
    float x = static_cast<float>(pad);
    int baseline = pad + static_cast<int>(std::lround(m.ascent));
    for (size_t i = 0; i < cps.size(); ++i) {
        int cp = static_cast<int>(cps[i]);
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&I.info, cp, &adv, &lsb);
        // The fraction of the pen position goes into the rasteriser and the whole part into ox
        // below. At x = 12.25 the glyph is drawn shifted by 0.25 and placed from column 12, which
        // keeps the spacing even.
        float xshift = x - std::floor(x);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&I.info, cp, scale, scale, xshift, 0, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> g(static_cast<size_t>(gw) * static_cast<size_t>(gh));
            stbtt_MakeCodepointBitmapSubpixel(&I.info, g.data(), gw, gh, gw, scale, scale, xshift, 0, cp);
            // The box is relative to the pen and baseline with y growing downwards, so y0 is
            // negative for a glyph that rises above the baseline.
            int ox = static_cast<int>(std::floor(x)) + x0, oy = baseline + y0;
            for (int yy = 0; yy < gh; ++yy)
                for (int xx = 0; xx < gw; ++xx) {
                    int px2 = ox + xx, py2 = oy + yy;
                    // A glyph may reach beyond its advance or the font's ascent and descent; the
                    // pixels outside the bitmap are dropped.
                    if (px2 < 0 || py2 < 0 || px2 >= bmp.width || py2 >= bmp.height) continue;
                    auto& dst = bmp.alpha[static_cast<size_t>(py2) * static_cast<size_t>(bmp.width) + static_cast<size_t>(px2)];
                    // Neighbouring glyphs can overlap, so coverage is added and capped: 200 + 100
                    // is stored as 255 instead of wrapping to 44.
                    unsigned v = dst + g[static_cast<size_t>(yy) * static_cast<size_t>(gw) + static_cast<size_t>(xx)];
                    dst = static_cast<uint8_t>(v > 255 ? 255 : v);
                }
        }
        x += static_cast<float>(adv) * scale;
        if (i + 1 < cps.size()) x += static_cast<float>(stbtt_GetCodepointKernAdvance(&I.info, cp, static_cast<int>(cps[i + 1]))) * scale;
    }
    return bmp;
}

}  // namespace engine
