#include "engine/Canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/Texture.h"

namespace engine {

namespace {

inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// x * y / 255, rounded, for bytes.
inline unsigned mul255(unsigned x, unsigned y) {
    // Replaces the division by shifts: 255 * 255 gives t = 65153, then (65153 + 254) >> 8 = 255,
    // so full times full stays full.
    unsigned t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// A blend factor for one channel, in 0..255.
inline unsigned factor(BlendFactor f, unsigned srcA, unsigned dstA, unsigned srcC, unsigned dstC) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 255;
        case BlendFactor::SrcAlpha: return srcA;
        case BlendFactor::OneMinusSrcAlpha: return 255 - srcA;
        case BlendFactor::DstAlpha: return dstA;
        case BlendFactor::OneMinusDstAlpha: return 255 - dstA;
        case BlendFactor::SrcColor: return srcC;
        case BlendFactor::OneMinusSrcColor: return 255 - srcC;
        case BlendFactor::DstColor: return dstC;
        case BlendFactor::OneMinusDstColor: return 255 - dstC;
    }
    return 0;
}

enum class BlendKind { Over, Erase, Additive, General };

// Picks a shorter formula for the common blend functions; anything else is worked out factor by
// factor in blendPixel.
BlendKind kindOf(BlendFunc b) {
    if (b == BlendFunc::alphaPremultiplied()) return BlendKind::Over;
    if (b == BlendFunc::erase()) return BlendKind::Erase;
    if (b.src == BlendFactor::One && b.dst == BlendFactor::One) return BlendKind::Additive;
    return BlendKind::General;
}

inline void blendPixel(uint8_t* d, const unsigned s[4], BlendKind kind, BlendFunc bf) {
    switch (kind) {
        case BlendKind::Over: {
            // Source colours are already multiplied by alpha, so only the target is scaled.
            // Half-opaque red (128, 0, 0, 128) over opaque white has k = 127 and gives (255, 127,
            // 127, 255).
            unsigned k = 255 - s[3];
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min(255u, s[c] + mul255(d[c], k)));
            return;
        }
        case BlendKind::Erase: {
            unsigned k = 255 - s[3];
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(mul255(d[c], k));
            return;
        }
        case BlendKind::Additive:
            for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min(255u, s[c] + d[c]));
            return;
        case BlendKind::General: {
            unsigned dd[4] = {d[0], d[1], d[2], d[3]};
            for (int c = 0; c < 4; ++c) {
                unsigned fs = factor(bf.src, s[3], dd[3], s[c], dd[c]);
                unsigned fd = factor(bf.dst, s[3], dd[3], s[c], dd[c]);
                d[c] = static_cast<uint8_t>(std::min(255u, mul255(s[c], fs) + mul255(dd[c], fd)));
            }
            return;
        }
    }
}

// How a quad's sampled texels reach the target: tinted by its colour, then blended.
struct Paint {
    explicit Paint(const DrawQuad& q)
        : kind(kindOf(q.blend)),
          blend(q.blend),
          skipClear(q.blend.dst == BlendFactor::One || q.blend.dst == BlendFactor::OneMinusSrcAlpha ||
                    q.blend.dst == BlendFactor::OneMinusSrcColor),
          r(q.color.r), g(q.color.g), b(q.color.b), a(q.color.a),
          plain(r == 255 && g == 255 && b == 255 && a == 255) {}
    // True when the pixel was written.
    bool put(uint8_t* d, unsigned texel[4]) const {
        // The tint is applied in place, so the caller's texel array is changed; plain skips four
        // multiplications that would alter nothing.
        if (!plain) {
            texel[0] = mul255(texel[0], r);
            texel[1] = mul255(texel[1], g);
            texel[2] = mul255(texel[2], b);
            texel[3] = mul255(texel[3], a);
        }
        // An all-zero source adds nothing, and the destination factors accepted by skipClear all
        // become 255 for it, so the target would keep its value. Such pixels are not counted as
        // touched.
        if (skipClear && (texel[0] | texel[1] | texel[2] | texel[3]) == 0) return false;
        blendPixel(d, texel, kind, blend);
        return true;
    }
    BlendKind kind;
    BlendFunc blend;
    bool skipClear;
    unsigned r, g, b, a;
    bool plain;
};

}  // namespace

Color4B premultipliedColor(float r, float g, float b, float a) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    // Alpha is clamped before it multiplies the colours, and rounding happens once, on the
    // product: (1, 0.5, 0, 0.5) becomes (128, 64, 0, 128).
    float al = std::clamp(a, 0.f, 1.f);
    return {ch(r * al), ch(g * al), ch(b * al), ch(al)};
}

void Canvas::setScissor(int x0, int y0, int x1, int y1) {
    sx0_ = x0;
    sy0_ = y0;
    sx1_ = x1;
    sy1_ = y1;
}

// The huge upper bounds mean no limit, because clear and draw cut them to the buffer's size.
void Canvas::clearScissor() { setScissor(0, 0, 1 << 30, 1 << 30); }

void Canvas::clear(Color4B c) {
    if (!px_ || w_ <= 0 || h_ <= 0) return;
    const int x0 = std::max(0, sx0_), x1 = std::min(w_, sx1_), y0 = std::max(0, sy0_), y1 = std::min(h_, sy1_);
    if (x0 >= x1 || y0 >= y1) return;
    // memset can write only one repeated byte, so this path needs all four channels equal, alpha
    // included, as in transparent black or opaque white, and a scissor that covers the whole
    // buffer.
    const bool grey = c.r == c.g && c.g == c.b && c.b == c.a;
    if (grey && x0 == 0 && x1 == w_ && y0 == 0 && y1 == h_) {
        std::memset(px_, c.r, static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        // y grows upwards but row 0 is the top one, so rows are flipped: in a buffer 10 high, y =
        // 0 lands in row 9.
        uint8_t* p = px_ + (static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x0)) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

void Canvas::draw(const DrawList& list) {
    for (const DrawQuad& q : list.quads)
        draw(q, q.clip >= 0 ? &list.clips[static_cast<size_t>(q.clip)] : nullptr);
}

void Canvas::draw(const DrawQuad& q, const Rect* clip) {
    if (!px_ || w_ <= 0 || h_ <= 0 || !q.texture) return;
    Texture& tex = *q.texture;
    const std::vector<uint8_t>* pixels = &tex.pixels();
    const int tw = tex.texelWidth(), th = tex.texelHeight();
    if (!tex.valid || tw <= 0 || th <= 0 || pixels->size() < static_cast<size_t>(tw) * static_cast<size_t>(th) * 4)
        return;
    if (pixels->data() == px_) {
        // A target drawing its own picture reads what it had before this quad.
        selfCopy_.assign(pixels->begin(), pixels->end());
        pixels = &selfCopy_;
    }
    const uint8_t* texels = pixels->data();

    const Vec2 p0 = q.pos[0], ex = q.pos[1] - q.pos[0], ey = q.pos[2] - q.pos[0];
    const float det = cross(ex, ey);
    if (std::fabs(det) < 1e-9f) return;

    float minX = std::min({q.pos[0].x, q.pos[1].x, q.pos[2].x, q.pos[3].x});
    float maxX = std::max({q.pos[0].x, q.pos[1].x, q.pos[2].x, q.pos[3].x});
    float minY = std::min({q.pos[0].y, q.pos[1].y, q.pos[2].y, q.pos[3].y});
    float maxY = std::max({q.pos[0].y, q.pos[1].y, q.pos[2].y, q.pos[3].y});
    if (clip) {
        minX = std::max(minX, clip->minX());
        maxX = std::min(maxX, clip->maxX());
        minY = std::max(minY, clip->minY());
        maxY = std::min(maxY, clip->maxY());
    }
    // Pixels whose centres lie inside: x + 0.5 in [minX, maxX).
    int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
    int x1 = std::min(w_, static_cast<int>(std::ceil(maxX - 0.5f)));
    int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    int y1 = std::min(h_, static_cast<int>(std::ceil(maxY - 0.5f)));
    // The sampling starts from (x0, y0) whatever the scissor, so each pixel gets the same value.
    const int rx = x0, ry = y0;
    const int cx0 = std::max(x0, sx0_), cx1 = std::min(x1, sx1_);
    y0 = std::max(y0, sy0_);
    y1 = std::min(y1, sy1_);
    if (cx0 >= cx1 || y0 >= y1) return;

    // (s, t) in the quad: s along bottom-left -> bottom-right, t along bottom-left -> top-left.
    const float dsdx = ey.y / det, dtdx = -ex.y / det;
    // Texel space: (u * tw, v * th), both linear in (s, t).
    const Vec2 uv0 = q.uv[0], du = q.uv[1] - q.uv[0], dv = q.uv[2] - q.uv[0];
    const float ftw = static_cast<float>(tw), fth = static_cast<float>(th);

    const Paint paint(q);

    // Texel space per pixel step. A picture only moved (not scaled, turned or
    // skewed), as brush dabs and most sprites are, samples every pixel with
    // the same bilinear weights: drawn row by row without the per-pixel
    // inside test and weights.
    const float dsdy = -ey.x / det, dtdy = ex.x / det;
    const float txdx = (du.x * dsdx + dv.x * dtdx) * ftw, txdy = (du.x * dsdy + dv.x * dtdy) * ftw;
    const float tydx = (du.y * dsdx + dv.y * dtdx) * fth, tydy = (du.y * dsdy + dv.y * dtdy) * fth;
    auto unit = [](float v) { return std::fabs(std::fabs(v) - 1.f) < 1e-5f; };
    if (ex.y == 0 && ey.x == 0 && unit(txdx) && unit(tydy) && std::fabs(txdy) < 1e-5f && std::fabs(tydx) < 1e-5f) {
        const std::vector<Texture::RowSpan>* spans = nullptr;
        if (paint.skipClear && texels != selfCopy_.data()) {
            spans = &tex.rowSpans();
            if (spans->empty()) spans = nullptr;
        }
        drawMovedPicture(q, texels, tw, th, rx, ry, cx0, cx1, y0, y1, txdx > 0 ? 1 : -1, tydy > 0 ? 1 : -1,
                         spans ? spans->data() : nullptr);
        return;
    }

    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - p0.y;
        const float pxs = static_cast<float>(x0) + 0.5f - p0.x;
        float s = (pxs * ey.y - py * ey.x) / det;
        float t = (ex.x * py - ex.y * pxs) / det;
        uint8_t* row = px_ + static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) * 4;
        for (int x = x0; x < cx1; ++x, s += dsdx, t += dtdx) {
            if (x < cx0 || s < 0.f || s >= 1.f || t < 0.f || t >= 1.f) continue;
            // Bilinear sample at the texel-space point, clamped to the edge.
            float tx = (uv0.x + du.x * s + dv.x * t) * ftw - 0.5f;
            float ty = (uv0.y + du.y * s + dv.y * t) * fth - 0.5f;
            float fx0 = std::floor(tx), fy0 = std::floor(ty);
            float fx = tx - fx0, fy = ty - fy0;
            int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
            unsigned texel[4];
            if (fx < 1e-3f && fy < 1e-3f) {
                int cx = std::clamp(ix, 0, tw - 1), cy = std::clamp(iy, 0, th - 1);
                const uint8_t* p = texels + (static_cast<size_t>(cy) * static_cast<size_t>(tw) + static_cast<size_t>(cx)) * 4;
                texel[0] = p[0]; texel[1] = p[1]; texel[2] = p[2]; texel[3] = p[3];
            } else {
                int ax = std::clamp(ix, 0, tw - 1), bx = std::clamp(ix + 1, 0, tw - 1);
                int ay = std::clamp(iy, 0, th - 1), by = std::clamp(iy + 1, 0, th - 1);
                const uint8_t* p00 = texels + (static_cast<size_t>(ay) * static_cast<size_t>(tw) + static_cast<size_t>(ax)) * 4;
                const uint8_t* p10 = texels + (static_cast<size_t>(ay) * static_cast<size_t>(tw) + static_cast<size_t>(bx)) * 4;
                const uint8_t* p01 = texels + (static_cast<size_t>(by) * static_cast<size_t>(tw) + static_cast<size_t>(ax)) * 4;
                const uint8_t* p11 = texels + (static_cast<size_t>(by) * static_cast<size_t>(tw) + static_cast<size_t>(bx)) * 4;
                float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
                for (int c = 0; c < 4; ++c)
                    texel[c] = static_cast<unsigned>(p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + 0.5f);
            }
            if (paint.put(row + static_cast<size_t>(x) * 4, texel)) ++touched_;
        }
    }
}

void Canvas::drawMovedPicture(const DrawQuad& q, const uint8_t* texels, int tw, int th, int rx, int ry, int x0, int x1,
                              int y0, int y1, int stepX, int stepY, const Texture::RowSpan* spans) {
    const Vec2 p0 = q.pos[0], ex = q.pos[1] - q.pos[0], ey = q.pos[2] - q.pos[0];
    const float det = cross(ex, ey);
    const Vec2 uv0 = q.uv[0], du = q.uv[1] - q.uv[0], dv = q.uv[2] - q.uv[0];
    // Texel-space point of pixel (rx, ry)'s centre; the fraction is the same everywhere.
    const float px = static_cast<float>(rx) + 0.5f - p0.x, py = static_cast<float>(ry) + 0.5f - p0.y;
    const float s = (px * ey.y - py * ey.x) / det, t = (ex.x * py - ex.y * px) / det;
    const float tx = (uv0.x + du.x * s + dv.x * t) * static_cast<float>(tw) - 0.5f;
    const float ty = (uv0.y + du.y * s + dv.y * t) * static_cast<float>(th) - 0.5f;
    const float fx0 = std::floor(tx), fy0 = std::floor(ty);
    const float fx = tx - fx0, fy = ty - fy0;
    const int ix0 = static_cast<int>(fx0), iy0 = static_cast<int>(fy0);
    const bool nearest = fx < 1e-3f && fy < 1e-3f;
    // Weights in 1/65536, summing to 65536.
    const auto w10 = static_cast<unsigned>(std::lround(fx * (1 - fy) * 65536.f));
    const auto w01 = static_cast<unsigned>(std::lround((1 - fx) * fy * 65536.f));
    const auto w11 = static_cast<unsigned>(std::lround(fx * fy * 65536.f));
    const unsigned w00 = 65536u - w10 - w01 - w11;

    const Paint paint(q);
    // Erasing reads only the picture's alpha.
    const int firstChannel = paint.kind == BlendKind::Erase ? 3 : 0;
    const size_t rowBytes = static_cast<size_t>(tw) * 4;
    // Opaque white tinted with an opaque colour and laid over anything is
    // that colour; erased with it, nothing: exactly what sampling and
    // blending give, without them.
    uint8_t solidColour[4] = {0, 0, 0, 0};
    bool solid = paint.a == 255 && (paint.kind == BlendKind::Over || paint.kind == BlendKind::Erase);
    if (solid && paint.kind == BlendKind::Over) {
        solidColour[0] = static_cast<uint8_t>(paint.r);
        solidColour[1] = static_cast<uint8_t>(paint.g);
        solidColour[2] = static_cast<uint8_t>(paint.b);
        solidColour[3] = 255;
    }
    // The texel column a pixel reads, clamped to the edge like GL.
    auto column = [tw](int cx) { return static_cast<size_t>(std::clamp(cx, 0, tw - 1)) * 4; };
    for (int y = y0; y < y1; ++y) {
        const int iy = iy0 + (y - ry) * stepY;
        const int ya = std::clamp(iy, 0, th - 1), yb = nearest ? ya : std::clamp(iy + 1, 0, th - 1);
        int from = x0, to = x1;
        if (spans) {
            // Only pixels reading a texel inside the rows' spans can change:
            // columns lo..hi of ix (the edge columns stand for all beyond them).
            const int first = std::min(spans[ya].first, spans[yb].first);
            const int last = std::max(spans[ya].last, spans[yb].last);
            if (first >= last) continue;
            const int lo = first == 0 ? INT_MIN / 4 : first - (nearest ? 0 : 1);
            const int hi = last == tw ? INT_MAX / 4 : last - 1;
            // ix = ix0 + (x - rx) * stepX
            const long long a = static_cast<long long>(rx) + static_cast<long long>(stepX) * (lo - ix0);
            const long long b = static_cast<long long>(rx) + static_cast<long long>(stepX) * (hi - ix0);
            from = static_cast<int>(std::max<long long>(x0, std::min(a, b)));
            to = static_cast<int>(std::min<long long>(x1, std::max(a, b) + 1));
        }
        // Pixels reading only opaque white texels become the solid colour
        // (columns solidLo..solidHi of ix), when the paint has one.
        int fastFrom = from, fastTo = from;
        if (spans && solid) {
            const int lo = std::max(spans[ya].solidFirst, spans[yb].solidFirst);
            const int hi = std::min(spans[ya].solidLast, spans[yb].solidLast) - (nearest ? 1 : 2);
            if (lo <= hi) {
                const int a = rx + stepX * (lo - ix0), b = rx + stepX * (hi - ix0);
                fastFrom = std::clamp(std::min(a, b), from, std::max(from, to));
                fastTo = std::max(fastFrom, std::min(to, std::max(a, b) + 1));
            }
        }
        const uint8_t* rowA = texels + static_cast<size_t>(ya) * rowBytes;
        const uint8_t* rowB = texels + static_cast<size_t>(yb) * rowBytes;
        uint8_t* row = px_ + static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) * 4;
        auto sampled = [&](int x) {
            const int ix = ix0 + (x - rx) * stepX;
            unsigned texel[4] = {0, 0, 0, 0};
            if (nearest) {
                const uint8_t* p = rowA + column(ix);
                for (int c = firstChannel; c < 4; ++c) texel[c] = p[c];
            } else {
                const size_t ca = column(ix), cb = column(ix + 1);
                const uint8_t *p00 = rowA + ca, *p10 = rowA + cb, *p01 = rowB + ca, *p11 = rowB + cb;
                for (int c = firstChannel; c < 4; ++c)
                    texel[c] = (p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + 32768u) >> 16;
            }
            if (paint.put(row + static_cast<size_t>(x) * 4, texel)) ++touched_;
        };
        for (int x = from; x < fastFrom; ++x) sampled(x);
        for (int x = fastFrom; x < fastTo; ++x) std::memcpy(row + static_cast<size_t>(x) * 4, solidColour, 4);
        touched_ += static_cast<uint64_t>(fastTo - fastFrom);
        for (int x = fastTo; x < to; ++x) sampled(x);
    }
}

}  // namespace engine
