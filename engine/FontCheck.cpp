#include "engine/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Big-endian reads that turn `bad` on instead of leaving the bytes.
struct Reader {
    const unsigned char* d;
    size_t n;
    bool bad = false;
    bool has(size_t off, size_t len) {
        if (off > n || len > n - off) bad = true;
        return !bad;
    }
    uint32_t u8(size_t off) { return has(off, 1) ? d[off] : 0; }
    uint32_t u16(size_t off) { return has(off, 2) ? (uint32_t(d[off]) << 8) | d[off + 1] : 0; }
    int32_t s16(size_t off) { return static_cast<int16_t>(u16(off)); }
    uint32_t u32(size_t off) {
        return has(off, 4) ? (uint32_t(d[off]) << 24) | (uint32_t(d[off + 1]) << 16) | (uint32_t(d[off + 2]) << 8) | d[off + 3]
                           : 0;
    }
};

// The first table of that tag, as stb_truetype finds it; false if there is none.
bool findTable(Reader& r, size_t fontStart, const char* tag, size_t& off, size_t& len) {
    uint32_t count = r.u16(fontStart + 4);
    for (uint32_t i = 0; i < count && !r.bad; ++i) {
        size_t rec = fontStart + 12 + 16 * size_t(i);
        if (r.has(rec, 16) && std::memcmp(r.d + rec, tag, 4) == 0) {
            off = r.u32(rec + 8);
            len = r.u32(rec + 12);
            return r.has(off, len);
        }
    }
    return false;
}

// The glyph index stb_truetype's character-map lookup returns for one code
// point of a format 4 map, replaying its search with checked reads.
uint32_t format4Glyph(Reader& r, size_t map, uint32_t cp) {
    uint32_t segcount = r.u16(map + 6) >> 1;
    uint32_t searchRange = r.u16(map + 8) >> 1;
    uint32_t entrySelector = r.u16(map + 10);
    uint32_t rangeShift = r.u16(map + 12) >> 1;
    size_t endCount = map + 14, search = endCount;
    if (cp >= r.u16(search + rangeShift * 2)) search += rangeShift * 2;
    if (search < 2) {
        r.bad = true;
        return 0;
    }
    search -= 2;
    while (entrySelector && !r.bad) {
        searchRange >>= 1;
        if (cp > r.u16(search + searchRange * 2)) search += searchRange * 2;
        --entrySelector;
    }
    search += 2;
    if (search < endCount) {
        r.bad = true;
        return 0;
    }
    uint32_t item = static_cast<uint16_t>((search - endCount) >> 1);
    uint32_t start = r.u16(map + 14 + segcount * 2 + 2 + 2 * item);
    uint32_t last = r.u16(endCount + 2 * item);
    if (cp < start || cp > last) return 0;
    uint32_t offset = r.u16(map + 14 + segcount * 6 + 2 + 2 * item);
    if (offset == 0) return static_cast<uint16_t>(cp + static_cast<uint32_t>(r.s16(map + 14 + segcount * 4 + 2 + 2 * item)));
    return r.u16(offset + (cp - start) * 2 + map + 14 + segcount * 6 + 2 + 2 * item);
}

// Every glyph index the character map can give lies below numGlyphs.
bool checkCharacterMap(Reader& r, size_t map, uint32_t numGlyphs) {
    switch (r.u16(map)) {
        case 0: {
            uint32_t bytes = r.u16(map + 2);
            for (uint32_t c = 0; c + 6 < bytes && !r.bad; ++c)
                if (r.u8(map + 6 + c) >= numGlyphs) return false;
            return !r.bad;
        }
        case 6: {
            uint32_t count = r.u16(map + 8);
            for (uint32_t i = 0; i < count && !r.bad; ++i)
                if (r.u16(map + 10 + 2 * i) >= numGlyphs) return false;
            return !r.bad;
        }
        case 4:
            for (uint32_t cp = 0; cp <= 0xFFFF && !r.bad; ++cp)
                if (format4Glyph(r, map, cp) >= numGlyphs) return false;
            return !r.bad;
        case 12:
        case 13: {
            bool ranged = r.u16(map) == 12;
            uint32_t groups = r.u32(map + 12);
            if (!r.has(map + 16, size_t(groups) * 12)) return false;
            for (uint32_t g = 0; g < groups; ++g) {
                size_t rec = map + 16 + size_t(g) * 12;
                uint64_t first = r.u32(rec), last = r.u32(rec + 4), glyph = r.u32(rec + 8);
                uint64_t highest = ranged && last >= first ? glyph + (last - first) : glyph;
                if (last >= first && highest >= numGlyphs) return false;
            }
            return true;
        }
        default:
            return false;  // formats stb_truetype stops on
    }
}

// What a glyph's outline covers, in font units: the points drawn, and every
// value stb_truetype stores for it (a line's unused control point is 0, 0,
// and it is moved with the rest when the glyph is a component).
struct Box {
    double x0 = 1, y0 = 0, x1 = 0, y1 = 0;  // empty while x0 > x1
    bool empty() const { return x0 > x1; }
    void add(double x, double y) {
        if (empty()) {
            x0 = x1 = x;
            y0 = y1 = y;
        }
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    void add(const Box& b) {
        if (b.empty()) return;
        add(b.x0, b.y0);
        add(b.x1, b.y1);
    }
};

struct Extent {
    Box drawn;
    Box stored;
    Extent() { stored.add(0, 0); }
    void add(double x, double y) {
        drawn.add(x, y);
        stored.add(x, y);
    }
};

struct GlyphCheck {
    Reader& r;
    const stbtt_fontinfo& info;
    size_t glyfEnd;
    std::vector<uint8_t> state;  // 0 not seen, 1 being checked, 2 good
    std::vector<Extent> extent;
};

// The glyph's own box (xMin, yMin, xMax, yMax), which sizes the bitmap it is drawn into.
bool insideBox(Reader& in, size_t g1, const Extent& e, double slack) {
    const Box& b = e.drawn;
    if (b.empty()) return true;
    return b.x0 >= in.s16(g1 + 2) - slack && b.y0 >= in.s16(g1 + 4) - slack && b.x1 <= in.s16(g1 + 6) + slack &&
           b.y1 <= in.s16(g1 + 8) + slack;
}

// A simple outline: flags and coordinates inside the glyph table, every point
// inside the glyph's box, and no contour that starts off the curve on the
// very last point (stb_truetype then reads the point after it).
bool checkSimpleGlyph(Reader& in, size_t g1, int32_t contours, Extent& e) {
    size_t ends = g1 + 10;
    uint32_t points = in.u16(ends + 2 * size_t(contours - 1)) + 1;
    size_t p = ends + 2 * size_t(contours);
    p += 2 + in.u16(p);  // instructions
    std::vector<uint8_t> flags(points);
    for (uint32_t i = 0; i < points && !in.bad;) {
        uint32_t f = in.u8(p++);
        uint32_t times = 1;
        if (f & 8) times += in.u8(p++);
        times = std::min(times, points - i);  // a repeat past the last point is never read
        std::fill_n(flags.begin() + i, times, static_cast<uint8_t>(f));
        i += times;
    }
    std::vector<int16_t> xs(points), ys(points);
    for (int axis = 0; axis < 2 && !in.bad; ++axis) {
        uint32_t shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
        int32_t v = 0;
        std::vector<int16_t>& out = axis ? ys : xs;
        for (uint32_t i = 0; i < points && !in.bad; ++i) {
            if (flags[i] & shortBit) {
                int32_t d = static_cast<int32_t>(in.u8(p++));
                v += (flags[i] & sameBit) ? d : -d;
            } else if (!(flags[i] & sameBit)) {
                v += in.s16(p);
                p += 2;
            }
            out[i] = static_cast<int16_t>(v);  // stb_truetype keeps 16 bits
        }
    }
    if (in.bad) return false;
    for (uint32_t i = 0; i < points; ++i) e.add(xs[i], ys[i]);
    // Replay where contours start, as stb_truetype does.
    uint32_t nextStart = 0, contour = 0;
    for (uint32_t i = 0; i < points; ++i) {
        if (i != nextStart) continue;
        if (!(flags[i] & 1)) {
            if (i + 1 == points) return false;
            if (flags[i + 1] & 1) ++i;
        }
        nextStart = 1 + in.u16(ends + 2 * size_t(contour++));
    }
    return insideBox(in, g1, e, 0);
}

bool checkGlyph(GlyphCheck& c, uint32_t g, int depth);

// A composite: components name real glyphs placed by offsets, nest a little,
// never lead back to themselves, and land inside the composite's box, where
// stb_truetype's 16-bit coordinates can hold them.
bool checkComposite(GlyphCheck& c, Reader& in, size_t g1, int depth, Extent& e) {
    size_t p = g1 + 10;
    for (bool more = true; more && !in.bad;) {
        uint32_t flags = in.u16(p), component = in.u16(p + 2);
        p += 4;
        if (!(flags & 2)) return false;  // point-matched offsets: stb_truetype stops on them
        double m[6] = {1, 0, 0, 1, 0, 0};
        if (flags & 1) {
            m[4] = in.s16(p);
            m[5] = in.s16(p + 2);
            p += 4;
        } else {
            m[4] = static_cast<int8_t>(in.u8(p));
            m[5] = static_cast<int8_t>(in.u8(p + 1));
            p += 2;
        }
        auto scale = [&](size_t at) { return in.s16(at) / 16384.0; };
        if (flags & 8) {
            m[0] = m[3] = scale(p);
            p += 2;
        } else if (flags & 0x40) {
            m[0] = scale(p);
            m[3] = scale(p + 2);
            p += 4;
        } else if (flags & 0x80) {
            for (int k = 0; k < 4; ++k) m[k] = scale(p + 2 * size_t(k));
            p += 8;
        }
        if (!in.has(p, 0)) return false;
        // stb_truetype reads the index as signed: one from 0x8000 up would point before the table.
        if (component >= 0x8000 || component >= static_cast<uint32_t>(c.info.numGlyphs) ||
            !checkGlyph(c, component, depth + 1))
            return false;
        // stb_truetype moves a component's values by x' = |(a, b)| (a x + c y + e),
        // y' = |(c, d)| (b x + d y + f); an affine map keeps a box's image
        // inside the images of its corners.
        double mx = std::sqrt(m[0] * m[0] + m[1] * m[1]), my = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        const Extent& child = c.extent[component];
        auto image = [&](const Box& b, Box& out) {
            if (b.empty()) return;
            for (double x : {b.x0, b.x1})
                for (double y : {b.y0, b.y1})
                    out.add(mx * (m[0] * x + m[2] * y + m[4]), my * (m[1] * x + m[3] * y + m[5]));
        };
        Extent moved;
        image(child.drawn, moved.drawn);
        image(child.stored, moved.stored);
        // A float rounds there; one unit of room keeps the conversion to 16 bits defined.
        const Box& s = moved.stored;
        if (s.x0 < -32767 || s.y0 < -32767 || s.x1 > 32766 || s.y1 > 32766) return false;
        e.drawn.add(moved.drawn);
        e.stored.add(moved.stored);
        more = flags & 0x20;
    }
    return !in.bad && insideBox(in, g1, e, 1);
}

// A glyph outline, all of it inside the glyph table.
bool checkGlyph(GlyphCheck& c, uint32_t g, int depth) {
    if (c.state[g] == 2) return true;
    if (c.state[g] == 1 || depth > 16) return false;  // a cycle, or nesting no real font has
    c.state[g] = 1;
    Reader& r = c.r;
    size_t loca = static_cast<size_t>(c.info.loca), glyf = static_cast<size_t>(c.info.glyf);
    size_t g1, g2;
    if (c.info.indexToLocFormat == 0) {
        g1 = glyf + size_t(r.u16(loca + g * 2)) * 2;
        g2 = glyf + size_t(r.u16(loca + g * 2 + 2)) * 2;
    } else {
        g1 = glyf + r.u32(loca + g * 4);
        g2 = glyf + r.u32(loca + g * 4 + 4);
    }
    if (r.bad || g2 < g1 || g2 > c.glyfEnd) return false;
    if (g1 != g2) {
        Reader in{r.d, c.glyfEnd};  // nothing of a glyph lies past the glyph table
        if (!in.has(g1, 10)) return false;
        int32_t contours = in.s16(g1);
        Extent e;
        if (contours > 0 && !checkSimpleGlyph(in, g1, contours, e)) return false;
        if (contours < 0 && !checkComposite(c, in, g1, depth, e)) return false;
        if (in.bad) return false;
        c.extent[g] = e;
    }
    c.state[g] = 2;
    return !r.bad;
}

// A coverage table: in bounds, and the largest index it can give.
bool coverage(Reader& r, size_t table, int64_t& maxIndex) {
    maxIndex = -1;
    uint32_t format = r.u16(table), count = r.u16(table + 2);
    if (format == 1) {
        if (!r.has(table + 4, size_t(count) * 2)) return false;
        maxIndex = int64_t(count) - 1;
    } else if (format == 2) {
        if (!r.has(table + 4, size_t(count) * 6)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            size_t rec = table + 4 + size_t(i) * 6;
            int64_t first = r.u16(rec), last = r.u16(rec + 2), start = r.u16(rec + 4);
            if (last >= first && start + (last - first) > maxIndex) maxIndex = start + (last - first);
        }
    }
    return !r.bad;
}

bool classDef(Reader& r, size_t table) {
    uint32_t format = r.u16(table);
    if (format == 1) return r.has(table + 6, size_t(r.u16(table + 4)) * 2);
    if (format == 2) return r.has(table + 4, size_t(r.u16(table + 2)) * 6);
    return !r.bad;
}

// Pair kerning as stb_truetype reads it (lookup type 2, formats 1 and 2).
bool checkGlyphPositioning(Reader& r, size_t gpos) {
    size_t lookupList = gpos + r.u16(gpos + 8);
    uint32_t lookups = r.u16(lookupList);
    for (uint32_t i = 0; i < lookups && !r.bad; ++i) {
        size_t lookup = lookupList + r.u16(lookupList + 2 + 2 * i);
        uint32_t type = r.u16(lookup), subtables = r.u16(lookup + 4);
        if (type != 2) continue;
        for (uint32_t s = 0; s < subtables && !r.bad; ++s) {
            size_t table = lookup + r.u16(lookup + 6 + 2 * s);
            uint32_t format = r.u16(table);
            int64_t maxIndex = -1;
            if (!coverage(r, table + r.u16(table + 2), maxIndex)) return false;
            if (maxIndex < 0 || r.u16(table + 4) != 4 || r.u16(table + 6) != 0) continue;
            if (format == 1) {
                uint32_t pairSets = r.u16(table + 8);
                for (int64_t c = 0; c <= maxIndex && !r.bad; ++c) {
                    size_t set = table + r.u16(table + 10 + 2 * size_t(c));
                    uint32_t pairs = r.u16(set);
                    if (c < pairSets && !r.has(set + 2, size_t(pairs) * 4)) return false;
                }
            } else if (format == 2) {
                if (!classDef(r, table + r.u16(table + 8)) || !classDef(r, table + r.u16(table + 10))) return false;
                if (!r.has(table + 16, size_t(r.u16(table + 12)) * r.u16(table + 14) * 2)) return false;
            }
        }
    }
    return !r.bad;
}

}  // namespace

bool fontTablesFit(const std::vector<unsigned char>& bytes, int fontOffset) {
    Reader r{bytes.data(), bytes.size()};
    if (bytes.size() < 16 || fontOffset < 0) return false;
    size_t start = static_cast<size_t>(fontOffset), off = 0, len = 0;
    // Outlines in glyf/loca, so stb_truetype never takes its CFF path, which stops on broken data.
    if (!findTable(r, start, "glyf", off, len) || !findTable(r, start, "loca", off, len)) return false;
    if (!findTable(r, start, "head", off, len) || len < 54) return false;
    if (!findTable(r, start, "hhea", off, len) || len < 36) return false;
    if (findTable(r, start, "maxp", off, len) && len < 6) return false;
    if (!findTable(r, start, "hmtx", off, len)) return false;
    if (!findTable(r, start, "cmap", off, len) || len < 4 || !r.has(off + 4, size_t(r.u16(off + 2)) * 8)) return false;
    // The character map a record points at, at least its header.
    uint32_t records = r.u16(off + 2);
    for (uint32_t i = 0; i < records; ++i)
        if (!r.has(off + r.u32(off + 4 + 8 * size_t(i) + 4), 4)) return false;
    return !r.bad;
}

bool fontReadsStayInside(const std::vector<unsigned char>& bytes, const stbtt_fontinfo& info) {
    Reader r{bytes.data(), bytes.size()};
    if (info.numGlyphs <= 0 || info.glyf == 0 || info.cff.size != 0) return false;  // outlines in a glyph table only
    size_t fontStart = static_cast<size_t>(info.fontstart), off = 0, len = 0;
    uint32_t numGlyphs = static_cast<uint32_t>(info.numGlyphs);

    // Metrics: every glyph has an advance and a side bearing.
    uint32_t longMetrics = r.u16(static_cast<size_t>(info.hhea) + 34);
    if (longMetrics == 0) return false;
    size_t metrics = size_t(longMetrics) * 4 + (longMetrics < numGlyphs ? size_t(numGlyphs - longMetrics) * 2 : 0);
    if (!r.has(static_cast<size_t>(info.hmtx), metrics)) return false;

    // Outlines: loca's entries for every glyph, each glyph inside glyf.
    if (!findTable(r, fontStart, "glyf", off, len) || off != static_cast<size_t>(info.glyf)) return false;
    size_t glyfEnd = off + len;
    if (info.indexToLocFormat > 1 ||
        !r.has(static_cast<size_t>(info.loca), size_t(numGlyphs + 1) * (info.indexToLocFormat ? 4 : 2)))
        return false;
    GlyphCheck glyphs{r, info, glyfEnd, std::vector<uint8_t>(numGlyphs, 0), std::vector<Extent>(numGlyphs)};
    for (uint32_t g = 0; g < numGlyphs; ++g)
        if (!checkGlyph(glyphs, g, 0)) return false;

    if (!checkCharacterMap(r, static_cast<size_t>(info.index_map), numGlyphs)) return false;

    // Kerning: the glyph positioning table if there is one, else the old kern table.
    if (info.gpos) return checkGlyphPositioning(r, static_cast<size_t>(info.gpos));
    if (info.kern) {
        size_t kern = static_cast<size_t>(info.kern);
        if (r.u16(kern + 2) >= 1 && r.u16(kern + 8) == 1) return r.has(kern + 18, size_t(r.u16(kern + 10)) * 6);
    }
    return !r.bad;
}

}  // namespace engine
