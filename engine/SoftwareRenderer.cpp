#include "engine/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <stb/stb_image_write.h>

#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

void PixelBuffer::resize(int w, int h) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

void PixelBuffer::fill(Color4B c) {
    uint8_t p[4] = {static_cast<uint8_t>(c.r * c.a / 255), static_cast<uint8_t>(c.g * c.a / 255),
                    static_cast<uint8_t>(c.b * c.a / 255), c.a};
    for (size_t i = 0; i < rgba.size(); i += 4) std::copy(p, p + 4, rgba.begin() + static_cast<long>(i));
}

Color4B PixelBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

namespace {
void appendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(ctx);
    auto* d = static_cast<unsigned char*>(data);
    out->insert(out->end(), d, d + size);
}
}  // namespace

bool PixelBuffer::savePng(const std::string& path) const {
    if (width <= 0 || height <= 0 || path.empty()) return false;
    // PNG stores straight alpha.
    std::vector<uint8_t> straight(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        for (int k = 0; k < 3; ++k)
            straight[i + static_cast<size_t>(k)] =
                a ? static_cast<uint8_t>(std::min(255u, (rgba[i + static_cast<size_t>(k)] * 255u + a / 2) / a)) : 0;
        straight[i + 3] = static_cast<uint8_t>(a);
    }
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, straight.data(), width * 4)) return false;
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

namespace {

struct Image {
    int w = 0, h = 0;
    const std::vector<uint8_t>* px = nullptr;  // premultiplied RGBA, row 0 on top
};

struct IRect {
    int x0, y0, x1, y1;  // pixel rows counted from the bottom, half-open
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    IRect intersect(const IRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

float factor(BlendFactor f, float srcA, float dstA, float srcC, float dstC) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 1;
        case BlendFactor::SrcAlpha: return srcA;
        case BlendFactor::OneMinusSrcAlpha: return 1 - srcA;
        case BlendFactor::DstAlpha: return dstA;
        case BlendFactor::OneMinusDstAlpha: return 1 - dstA;
        case BlendFactor::SrcColor: return srcC;
        case BlendFactor::OneMinusSrcColor: return 1 - srcC;
        case BlendFactor::DstColor: return dstC;
        case BlendFactor::OneMinusDstColor: return 1 - dstC;
    }
    return 0;
}

// Draws `img` stretched over the local rectangle (0,0)-(w,h) mapped by m.
void drawQuad(PixelBuffer& t, const Image& img, float w, float h, const Affine& m, Color3B tint, float opacity,
              BlendFunc blend, bool flipX, bool flipY, const IRect& clip) {
    if (!img.px || img.w <= 0 || img.h <= 0 || w <= 0 || h <= 0 || opacity <= 0) return;
    Rect box = m.applyRect(Rect(0, 0, w, h));
    IRect r{static_cast<int>(std::floor(box.minX())), static_cast<int>(std::floor(box.minY())),
            static_cast<int>(std::ceil(box.maxX())), static_cast<int>(std::ceil(box.maxY()))};
    r = r.intersect({0, 0, t.width, t.height}).intersect(clip);
    if (r.empty()) return;
    Affine inv = m.inverse();
    const float tr = tint.r / 255.f, tg = tint.g / 255.f, tb = tint.b / 255.f;
    const bool plain = blend == BlendFunc::alphaPremultiplied();
    for (int y = r.y0; y < r.y1; ++y) {
        int row = t.height - 1 - y;
        uint8_t* dst = &t.rgba[static_cast<size_t>(row) * static_cast<size_t>(t.width) * 4];
        for (int x = r.x0; x < r.x1; ++x) {
            Vec2 l = inv.apply({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            if (l.x < 0 || l.y < 0 || l.x >= w || l.y >= h) continue;
            float u = l.x / w, v = 1.f - l.y / h;  // v from the top
            if (flipX) u = 1.f - u;
            if (flipY) v = 1.f - v;
            int tx = std::min(img.w - 1, std::max(0, static_cast<int>(u * static_cast<float>(img.w))));
            int ty = std::min(img.h - 1, std::max(0, static_cast<int>(v * static_cast<float>(img.h))));
            const uint8_t* s = &(*img.px)[(static_cast<size_t>(ty) * static_cast<size_t>(img.w) + static_cast<size_t>(tx)) * 4];
            if (s[3] == 0 && plain) continue;
            float sa = s[3] / 255.f * opacity;
            float sr = s[0] / 255.f * tr * opacity, sg = s[1] / 255.f * tg * opacity, sb = s[2] / 255.f * tb * opacity;
            uint8_t* d = dst + static_cast<size_t>(x) * 4;
            float da = d[3] / 255.f, dr = d[0] / 255.f, dg = d[1] / 255.f, db = d[2] / 255.f;
            float src[4] = {sr, sg, sb, sa}, dstc[4] = {dr, dg, db, da};
            for (int k = 0; k < 4; ++k) {
                float fs = factor(blend.src, sa, da, src[k], dstc[k]);
                float fd = factor(blend.dst, sa, da, src[k], dstc[k]);
                float o = src[k] * fs + dstc[k] * fd;
                d[k] = static_cast<uint8_t>(std::lround(std::min(1.f, std::max(0.f, o)) * 255.f));
            }
        }
    }
}

// Labels become small premultiplied images: outline under the text fill.
struct LabelImage {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

const LabelImage& labelImage(const Label* l) {
    static std::map<std::string, LabelImage> cache;
    Color3B c = l->getColor();
    Color4B o = l->getOutlineColor();
    char key[512];
    std::snprintf(key, sizeof key, "%s|%.2f|%d|%d|%d,%d,%d|%d,%d,%d,%d|", l->getFontFile().c_str(),
                  static_cast<double>(l->getFontSize()), l->getOutlineWidth(), l->isBold() ? 1 : 0, c.r, c.g, c.b,
                  o.r, o.g, o.b, o.a);
    std::string k = std::string(key) + l->getString();
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
    if (cache.size() > 512) cache.clear();
    LabelImage& img = cache[k];
    Font* f = Font::get(l->getFontFile());
    if (!f) return img;
    int pad = l->getOutlineWidth() + (l->isBold() ? 1 : 0);
    GlyphBitmap g = f->render(l->getString(), l->getFontSize(), static_cast<float>(pad));
    img.w = g.width;
    img.h = g.height;
    if (img.w <= 0 || img.h <= 0) return img;
    auto dilate = [&](const std::vector<uint8_t>& a, int r) {
        std::vector<uint8_t> out(a.size(), 0);
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                uint8_t m = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        if (dx * dx + dy * dy > r * r + r) continue;
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= img.w || yy >= img.h) continue;
                        m = std::max(m, a[static_cast<size_t>(yy) * static_cast<size_t>(img.w) + static_cast<size_t>(xx)]);
                    }
                out[static_cast<size_t>(y) * static_cast<size_t>(img.w) + static_cast<size_t>(x)] = m;
            }
        return out;
    };
    std::vector<uint8_t> fill = l->isBold() ? dilate(g.alpha, 1) : g.alpha;
    std::vector<uint8_t> outline;
    if (l->getOutlineWidth() > 0) outline = dilate(fill, l->getOutlineWidth());
    img.px.assign(static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4, 0);
    for (size_t i = 0; i < fill.size(); ++i) {
        float fa = fill[i] / 255.f;
        float oa = outline.empty() ? 0.f : outline[i] / 255.f * (o.a / 255.f);
        // text over outline, premultiplied
        float a = fa + oa * (1 - fa);
        float r = c.r / 255.f * fa + o.r / 255.f * oa * (1 - fa);
        float gg = c.g / 255.f * fa + o.g / 255.f * oa * (1 - fa);
        float b = c.b / 255.f * fa + o.b / 255.f * oa * (1 - fa);
        img.px[i * 4] = static_cast<uint8_t>(std::lround(r * 255));
        img.px[i * 4 + 1] = static_cast<uint8_t>(std::lround(gg * 255));
        img.px[i * 4 + 2] = static_cast<uint8_t>(std::lround(b * 255));
        img.px[i * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return img;
}

void drawSelf(PixelBuffer& t, const Node* n, const Affine& m, float opacity, const IRect& clip) {
    if (auto* l = dynamic_cast<const Label*>(n)) {
        const LabelImage& li = labelImage(l);
        Image img{li.w, li.h, &li.px};
        Size s = l->getContentSize();
        float op = opacity * (l->getTextAlpha() / 255.f);
        drawQuad(t, img, s.width, s.height, m, Color3B::white(), op, l->getBlendFunc(), false, false, clip);
        return;
    }
    if (auto* p = dynamic_cast<const ParticleSystem*>(n)) {
        Texture* tex = p->getTexture();
        if (!tex || !tex->valid) return;
        const auto& px = tex->pixels();
        if (!tex->valid) return;
        Image img{tex->width, tex->height, &px};
        for (const auto& q : p->particles()) {
            float sz = std::max(0.f, q.size);
            if (sz <= 0 || q.color.a <= 0) continue;
            float sc = sz / static_cast<float>(std::max(tex->width, tex->height));
            constexpr float kPi = 3.14159265358979323846f;
            float rad = -q.rotation * kPi / 180.f, cs = std::cos(rad), sn = std::sin(rad);
            Affine local{cs * sc, sn * sc, -sn * sc, cs * sc, q.pos.x, q.pos.y};
            Affine centre{1, 0, 0, 1, -tex->width / 2.f, -tex->height / 2.f};
            Color3B tint{static_cast<uint8_t>(std::lround(std::clamp(q.color.r, 0.f, 1.f) * 255)),
                         static_cast<uint8_t>(std::lround(std::clamp(q.color.g, 0.f, 1.f) * 255)),
                         static_cast<uint8_t>(std::lround(std::clamp(q.color.b, 0.f, 1.f) * 255))};
            drawQuad(t, img, static_cast<float>(tex->width), static_cast<float>(tex->height), m * local * centre, tint,
                     opacity * std::clamp(q.color.a, 0.f, 1.f), p->getBlendFunc(), false, false, clip);
        }
        return;
    }
    Texture* tex = n->drawTexture();
    if (!tex || !tex->valid) return;
    const auto& px = tex->pixels();
    if (!tex->valid || px.empty()) return;
    Image img{tex->width, tex->height, &px};
    Size s = n->getContentSize();
    bool fx = false, fy = false;
    if (auto* sp = dynamic_cast<const Sprite*>(n)) {
        fx = sp->isFlippedX();
        fy = sp->isFlippedY();
    }
    drawQuad(t, img, s.width, s.height, m, n->getColor(), opacity, n->getBlendFunc(), fx, fy, clip);
}

void drawRec(PixelBuffer& t, const Node* n, const Affine& parentToTarget, float parentOpacity, bool cascade,
             IRect clip) {
    if (!n->isVisible()) return;
    Affine m = parentToTarget * n->getNodeToParentTransform();
    float op = n->getOpacity() / 255.f * (cascade ? parentOpacity : 1.f);
    if (auto* sv = dynamic_cast<const ScrollView*>(n)) {
        if (sv->isClippingEnabled()) {
            Rect b = m.applyRect(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
            clip = clip.intersect({static_cast<int>(std::lround(b.minX())), static_cast<int>(std::lround(b.minY())),
                                   static_cast<int>(std::lround(b.maxX())), static_cast<int>(std::lround(b.maxY()))});
            if (clip.empty()) return;
        }
    }
    const auto& kids = n->getChildren();
    size_t i = 0;
    bool childCascade = n->isCascadeOpacityEnabled();
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawRec(t, kids[i], m, op, childCascade, clip);
    drawSelf(t, n, m, op, clip);
    for (; i < kids.size(); ++i) drawRec(t, kids[i], m, op, childCascade, clip);
}

void whiteOverlay(PixelBuffer& t, Color3B c, float a) {
    if (a <= 0) return;
    a = std::min(1.f, a);
    for (size_t i = 0; i < t.rgba.size(); i += 4) {
        float cc[3] = {c.r / 255.f, c.g / 255.f, c.b / 255.f};
        for (int k = 0; k < 3; ++k)
            t.rgba[i + static_cast<size_t>(k)] =
                static_cast<uint8_t>(std::lround((cc[k] * a + t.rgba[i + static_cast<size_t>(k)] / 255.f * (1 - a)) * 255));
        t.rgba[i + 3] = static_cast<uint8_t>(std::lround((a + t.rgba[i + 3] / 255.f * (1 - a)) * 255));
    }
}

}  // namespace

void SoftwareRaster::drawNode(PixelBuffer& target, const Node* node, const Affine& parentToTarget, float parentOpacity) {
    if (!node) return;
    drawRec(target, node, parentToTarget, parentOpacity, false, {0, 0, target.width, target.height});
}

void SoftwareRaster::drawFrame(PixelBuffer& target) {
    Director* d = Director::getInstance();
    target.fill({0, 0, 0, 255});
    Size win = d->getWinSize();
    Affine toPixels{target.width / win.width, 0, 0, target.height / win.height, 0, 0};
    float p = d->getTransitionProgress();
    Scene* shown = d->getRunningScene();
    float white = 0;
    if (d->isInTransition()) {
        // First half: the old scene fades to the colour; second half: the new one appears from it.
        if (p < 0.5f) {
            shown = d->getOutgoingScene();
            white = p * 2;
        } else {
            white = (1 - p) * 2;
        }
    }
    if (shown) drawNode(target, shown, toPixels);
    whiteOverlay(target, d->getTransitionColor(), white);
}

bool SoftwareRenderer::screenshot(const std::string& path, std::string& error) {
    PixelBuffer buf;
    buf.resize(width_, height_);
    SoftwareRaster::drawFrame(buf);
    if (!buf.savePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
