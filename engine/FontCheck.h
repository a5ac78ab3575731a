// stb_truetype trusts the offsets and counts inside a font: a broken file
// makes it read far outside the bytes, recurse without end or stop on an
// assertion. This walks everything it will read for our use (character map,
// metrics, kerning, glyph outlines) with checked reads first.
#pragma once

#include <vector>

#include <stb/stb_truetype.h>

namespace engine {

// Before stbtt_InitFont: the tables it reads are there and long enough,
// and the outlines are TrueType ones.
bool fontTablesFit(const std::vector<unsigned char>& bytes, int fontOffset);

// True when every read stb_truetype makes for measuring and drawing text
// with this font (after a successful stbtt_InitFont) stays inside `bytes`.
bool fontReadsStayInside(const std::vector<unsigned char>& bytes, const stbtt_fontinfo& info);

}  // namespace engine
