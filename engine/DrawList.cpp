#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

TextureReleaseHook& releaseHook() {
    // Never destroyed: textures held in other statics may still report at exit.
    static auto* h = new TextureReleaseHook;
    return *h;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Tint (0..255 per channel) and opacity (0..1) as a premultiplied vertex colour.
Color4B vertexColor(Color3B tint, float opacity) {
    float a = std::clamp(opacity, 0.f, 1.f);
    return {toByte(tint.r / 255.f * a), toByte(tint.g / 255.f * a), toByte(tint.b / 255.f * a), toByte(a)};
}

// ---- which pixels a quad can touch ----------------------------------------
// Pixel k's centre is k + 0.5. The software canvas and GL decide pixels on a
// quad's edges differently, so culling works with pixels a quad may touch
// (centres on or near its closed box) and pixels it surely covers (centres
// well inside). A clip box is a scissor of whole pixels in GL.

constexpr float kEdgeMargin = 0.01f;  // of a pixel: float rounding at the rasterisers' edge tests

struct Span {
    int lo = 0, hi = -1;  // pixel indices, both included
    bool empty() const { return lo > hi; }
    Span operator&(Span o) const { return {std::max(lo, o.lo), std::min(hi, o.hi)}; }
    bool within(Span o) const { return o.lo <= lo && hi <= o.hi; }
    long long size() const { return empty() ? 0 : static_cast<long long>(hi) - lo + 1; }
};

int toPixel(float v) { return static_cast<int>(std::clamp(v, -1e7f, 1e7f)); }

Span mayTouch(float a, float b) {
    return {toPixel(std::ceil(a - kEdgeMargin - 0.5f)), toPixel(std::floor(b + kEdgeMargin - 0.5f))};
}
Span surelyCovers(float a, float b) {
    return {toPixel(std::floor(a + kEdgeMargin - 0.5f)) + 1, toPixel(std::ceil(b - kEdgeMargin - 0.5f)) - 1};
}
Span clipMayPass(float a, float b) { return {toPixel(std::floor(a)), toPixel(std::ceil(b)) - 1}; }
Span clipSurelyPasses(float a, float b) { return {toPixel(std::ceil(a)), toPixel(std::floor(b)) - 1}; }

struct PixelBox {
    Span x, y;
    bool empty() const { return x.empty() || y.empty(); }
    long long area() const { return x.size() * y.size(); }
};

void extent(const Vec2 (&p)[4], float& x0, float& x1, float& y0, float& y1) {
    x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
    x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
}

PixelBox mayTouch(const Vec2 (&p)[4], const Rect* clip) {
    float x0, x1, y0, y1;
    extent(p, x0, x1, y0, y1);
    PixelBox b{mayTouch(x0, x1), mayTouch(y0, y1)};
    if (clip) {
        b.x = b.x & clipMayPass(clip->minX(), clip->maxX());
        b.y = b.y & clipMayPass(clip->minY(), clip->maxY());
    }
    return b;
}

bool axisAligned(const Vec2 (&p)[4]) {
    return (p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[2].x && p[1].x == p[3].x) ||
           (p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[2].y && p[1].y == p[3].y);
}

// The blends under which a source of full alpha replaces the destination.
bool drawsOver(BlendFunc b) {
    return (b.src == BlendFactor::One || b.src == BlendFactor::SrcAlpha) && b.dst == BlendFactor::OneMinusSrcAlpha;
}

// Leaves out, from the top down, quads that pictures above them cover, and
// clips big pictures that are covered across a whole side to what shows.
void hideCovered(DrawList& list, const Rect& window) {
    const PixelBox view{mayTouch(window.minX(), window.maxX()), mayTouch(window.minY(), window.maxY())};
    constexpr size_t kMaxOccluders = 16;
    constexpr long long kWorthClipping = 128 * 128;  // pixels saved; fewer are not worth a draw call
    std::vector<PixelBox> occluders;  // surely painted opaque by the quads above the one looked at
    std::vector<uint8_t> keep(list.quads.size(), 1);
    for (size_t i = list.quads.size(); i-- > 0;) {
        DrawQuad& q = list.quads[i];
        const Rect* clip = q.clip >= 0 ? &list.clips[static_cast<size_t>(q.clip)] : nullptr;
        PixelBox whole = mayTouch(q.pos, clip);
        whole.x = whole.x & view.x;
        whole.y = whole.y & view.y;
        PixelBox shows = whole;
        for (bool changed = true; changed && !shows.empty();) {
            changed = false;
            for (const PixelBox& o : occluders) {
                bool acrossX = shows.x.within(o.x), acrossY = shows.y.within(o.y);
                if (acrossX && acrossY) {
                    shows.x = {};
                    break;
                }
                if (!acrossX && !acrossY) continue;
                // A band across the whole width (or height) cuts off one end.
                Span& s = acrossX ? shows.y : shows.x;
                const Span& c = acrossX ? o.y : o.x;
                if (c.lo <= s.lo && c.hi >= s.lo) s.lo = c.hi + 1, changed = true;
                else if (c.hi >= s.hi && c.lo <= s.hi) s.hi = c.lo - 1, changed = true;
            }
        }
        if (shows.empty()) {
            keep[i] = 0;
            ++list.culledHidden;
            continue;
        }
        const int originalClip = q.clip;
        if (whole.area() - shows.area() >= kWorthClipping) {
            // Whole pixels only: the part drawn is exactly what the whole quad draws there.
            float x0 = static_cast<float>(shows.x.lo), x1 = static_cast<float>(shows.x.hi + 1);
            float y0 = static_cast<float>(shows.y.lo), y1 = static_cast<float>(shows.y.hi + 1);
            if (clip) {
                x0 = std::max(x0, clip->minX());
                x1 = std::min(x1, clip->maxX());
                y0 = std::max(y0, clip->minY());
                y1 = std::min(y1, clip->maxY());
            }
            list.clips.emplace_back(x0, y0, x1 - x0, y1 - y0);
            q.clip = static_cast<int>(list.clips.size()) - 1;
            ++list.trimmed;
        }
        if (q.opaque && occluders.size() < kMaxOccluders && axisAligned(q.pos)) {
            float x0, x1, y0, y1;
            extent(q.pos, x0, x1, y0, y1);
            PixelBox sure{surelyCovers(x0, x1), surelyCovers(y0, y1)};
            if (originalClip >= 0) {
                const Rect& c = list.clips[static_cast<size_t>(originalClip)];
                sure.x = sure.x & clipSurelyPasses(c.minX(), c.maxX());
                sure.y = sure.y & clipSurelyPasses(c.minY(), c.maxY());
            }
            if (!sure.empty()) occluders.push_back(sure);
        }
    }
    size_t n = 0;
    for (size_t i = 0; i < list.quads.size(); ++i)
        if (keep[i]) list.quads[n++] = list.quads[i];
    list.quads.resize(n);
}

std::unique_ptr<Texture> coverageTexture(const std::string& name, const std::vector<uint8_t>& alpha, int w, int h) {
    auto t = std::make_unique<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->valid = true;
    auto& px = t->mutablePixels();
    px.resize(alpha.size() * 4);
    // White at the glyph coverage, premultiplied: the quad's colour tints it.
    for (size_t i = 0; i < alpha.size(); ++i) px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = px[i * 4 + 3] = alpha[i];
    return t;
}

// Round dilation of a coverage bitmap by r pixels (bold, outlines).
std::vector<uint8_t> dilate(const std::vector<uint8_t>& a, int w, int h, int r) {
    if (r <= 0) return a;
    std::vector<uint8_t> out(a.size(), 0);
    std::vector<std::pair<int, int>> disc;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (dx * dx + dy * dy <= r * r + r) disc.emplace_back(dx, dy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t m = 0;
            for (auto [dx, dy] : disc) {
                int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                m = std::max(m, a[static_cast<size_t>(yy) * static_cast<size_t>(w) + static_cast<size_t>(xx)]);
                if (m == 255) break;
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = m;
        }
    return out;
}

// Glyph pictures of labels, shared by every label of the same text and
// style; the colours are the quads' tints, so a tint action costs nothing.
struct LabelImages {
    std::unique_ptr<Texture> fill, outline;
    unsigned long long lastUse = 0;
    ~LabelImages() {
        if (fill) notifyTextureReleased(*fill);
        if (outline) notifyTextureReleased(*outline);
    }
};

unsigned long long& labelClock() {
    static unsigned long long c = 0;
    return c;
}

std::map<std::string, std::unique_ptr<LabelImages>>& labelCache() {
    static std::map<std::string, std::unique_ptr<LabelImages>> c;
    return c;
}

const LabelImages* labelImages(const Label* l) {
    std::string key = l->getFontFile() + '\x1f' + std::to_string(l->getFontSize()) + '\x1f' +
                      std::to_string(l->getOutlineWidth()) + '\x1f' + (l->isBold() ? "b" : "") + '\x1f' +
                      l->getString();
    auto& cache = labelCache();
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto img = std::make_unique<LabelImages>();
        if (Font* f = Font::get(l->getFontFile())) {
            int bold = l->isBold() ? 1 : 0, ow = l->getOutlineWidth();
            // The bitmap carries the outline and the bold widening on every side,
            // exactly as the label's measured content size does.
            GlyphBitmap g = f->render(l->getString(), l->getFontSize(), static_cast<float>(ow + bold));
            if (g.width > 0 && g.height > 0) {
                std::vector<uint8_t> fill = dilate(g.alpha, g.width, g.height, bold);
                if (ow > 0)
                    img->outline = coverageTexture("label outline: " + l->getString(),
                                                   dilate(fill, g.width, g.height, ow), g.width, g.height);
                img->fill = coverageTexture("label: " + l->getString(), fill, g.width, g.height);
            }
        }
        it = cache.emplace(key, std::move(img)).first;
    }
    it->second->lastUse = labelClock();
    return it->second.get();
}

// Labels not drawn for a while give their pictures back.
void trimLabelCache() {
    auto& cache = labelCache();
    if (cache.size() < 64) return;
    for (auto it = cache.begin(); it != cache.end();)
        it = labelClock() - it->second->lastUse > 180 ? cache.erase(it) : std::next(it);
}

void pushQuad(DrawList& out, Texture* tex, const Affine& m, float w, float h, Color4B color, BlendFunc blend,
              int clip, bool flipX = false, bool flipY = false) {
    if (!tex || !tex->valid || w <= 0 || h <= 0) return;
    // A transparent quad changes nothing under the blends that keep the destination where the source is clear.
    bool keepsClear = blend.dst == BlendFactor::One || blend.dst == BlendFactor::OneMinusSrcAlpha ||
                      blend.dst == BlendFactor::OneMinusSrcColor;
    if (color.a == 0 && keepsClear) return;
    DrawQuad q;
    q.pos[0] = m.apply({0, 0});
    q.pos[1] = m.apply({w, 0});
    q.pos[2] = m.apply({0, h});
    q.pos[3] = m.apply({w, h});
    if (out.cullOutside) {
        // Off the window (or outside its clip): nothing to draw, and its picture need not even be decoded yet.
        PixelBox b = mayTouch(q.pos, clip >= 0 ? &out.clips[static_cast<size_t>(clip)] : nullptr);
        b.x = b.x & mayTouch(out.window.minX(), out.window.maxX());
        b.y = b.y & mayTouch(out.window.minY(), out.window.maxY());
        if (b.empty()) {
            ++out.culledOutside;
            return;
        }
    }
    if (!tex->drawable()) return;
    q.texture = tex;
    q.textureSerial = tex->serial;
    q.textureGeneration = tex->generation;
    q.opaque = tex->opaque && color.a == 255 && drawsOver(blend);
    float u0 = flipX ? 1.f : 0.f, u1 = 1.f - u0;
    float vTop = flipY ? 1.f : 0.f, vBottom = 1.f - vTop;
    q.uv[0] = {u0, vBottom};
    q.uv[1] = {u1, vBottom};
    q.uv[2] = {u0, vTop};
    q.uv[3] = {u1, vTop};
    q.color = color;
    q.blend = blend;
    q.clip = clip;
    out.quads.push_back(q);
}

void drawSelf(const Node* n, const Affine& m, float opacity, int clip, DrawList& out) {
    if (auto* l = dynamic_cast<const Label*>(n)) {
        if (l->getString().empty()) return;
        const LabelImages* img = labelImages(l);
        Size s = l->getContentSize();
        float op = opacity * (l->getTextAlpha() / 255.f);
        if (img->outline) {
            Color4B oc = l->getOutlineColor();
            pushQuad(out, img->outline.get(), m, s.width, s.height,
                     vertexColor({oc.r, oc.g, oc.b}, opacity * (oc.a / 255.f)), l->getBlendFunc(), clip);
        }
        if (img->fill) pushQuad(out, img->fill.get(), m, s.width, s.height, vertexColor(l->getColor(), op),
                                l->getBlendFunc(), clip);
        return;
    }
    if (auto* p = dynamic_cast<const ParticleSystem*>(n)) {
        Texture* tex = p->getTexture();
        if (!tex) return;
        for (const auto& q : p->particles()) {
            if (q.size <= 0 || q.color.a <= 0) continue;
            float rad = -q.rotation * kPi / 180.f, cs = std::cos(rad), sn = std::sin(rad);
            float half = q.size / 2;
            // A square of the particle's size about its position, turned by its rotation.
            Affine local{cs, sn, -sn, cs, q.pos.x - (cs * half - sn * half), q.pos.y - (sn * half + cs * half)};
            Color3B tint{toByte(q.color.r), toByte(q.color.g), toByte(q.color.b)};
            pushQuad(out, tex, m * local, q.size, q.size, vertexColor(tint, opacity * std::clamp(q.color.a, 0.f, 1.f)),
                     p->getBlendFunc(), clip);
        }
        return;
    }
    Texture* tex = n->drawTexture();
    if (!tex) return;
    Size s = n->getContentSize();
    bool fx = false, fy = false;
    if (auto* sp = dynamic_cast<const Sprite*>(n)) {
        fx = sp->isFlippedX();
        fy = sp->isFlippedY();
    }
    pushQuad(out, tex, m, s.width, s.height, vertexColor(n->getColor(), opacity), n->getBlendFunc(), clip, fx, fy);
}

void walk(const Node* n, const Affine& parentToTarget, float parentOpacity, int clip, DrawList& out) {
    if (!n->isVisible()) return;
    Affine m = parentToTarget * n->getNodeToParentTransform();
    float op = n->getOpacity() / 255.f * parentOpacity;
    if (auto* sv = dynamic_cast<const ScrollView*>(n); sv && sv->isClippingEnabled()) {
        Rect b = m.applyRect(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
        if (clip >= 0) {
            const Rect& c = out.clips[static_cast<size_t>(clip)];
            float x0 = std::max(b.minX(), c.minX()), y0 = std::max(b.minY(), c.minY());
            float x1 = std::min(b.maxX(), c.maxX()), y1 = std::min(b.maxY(), c.maxY());
            b = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
        }
        if (b.size.width <= 0 || b.size.height <= 0) return;
        out.clips.push_back(b);
        clip = static_cast<int>(out.clips.size()) - 1;
    }
    float childOpacity = n->isCascadeOpacityEnabled() ? op : 1.f;
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i], m, childOpacity, clip, out);
    drawSelf(n, m, op, clip, out);
    for (; i < kids.size(); ++i) walk(kids[i], m, childOpacity, clip, out);
}

}  // namespace

void collectNode(const Node* node, const Affine& parentToTarget, DrawList& out) {
    if (node) walk(node, parentToTarget, 1.f, -1, out);
}

void collectFrame(DrawList& out, const Affine& designToTarget, bool cull) {
    ++labelClock();
    trimLabelCache();
    Director* d = Director::getInstance();
    Scene* shown = d->getRunningScene();
    float fade = 0;
    if (d->isInTransition()) {
        // First half: the old scene fades to the colour; second half: the new one appears from it.
        float p = d->getTransitionProgress();
        if (p < 0.5f) {
            if (d->getOutgoingScene()) shown = d->getOutgoingScene();
            fade = p * 2;
        } else {
            fade = (1 - p) * 2;
        }
    }
    // The whole window: the design area and the room a resized window shows beside it.
    Rect seen = d->getVisibleRect();
    out.cullOutside = cull;
    out.window = designToTarget.applyRect(seen);
    if (shown) collectNode(shown, designToTarget, out);
    if (fade > 0) {
        Affine full{seen.size.width / 2, 0, 0, seen.size.height / 2, seen.minX(), seen.minY()};
        pushQuad(out, whiteTexture(), designToTarget * full, 2, 2, vertexColor(d->getTransitionColor(), fade),
                 BlendFunc::alphaPremultiplied(), -1);
    }
    out.cullOutside = false;
    if (cull) hideCovered(out, out.window);
}

bool sameFrame(const DrawList& a, const DrawList& b) {
    if (a.quads.size() != b.quads.size() || a.clips.size() != b.clips.size()) return false;
    for (size_t i = 0; i < a.clips.size(); ++i) {
        const Rect &x = a.clips[i], &y = b.clips[i];
        if (!(x.origin == y.origin) || x.size.width != y.size.width || x.size.height != y.size.height) return false;
    }
    for (size_t i = 0; i < a.quads.size(); ++i) {
        const DrawQuad &x = a.quads[i], &y = b.quads[i];
        if (x.texture != y.texture || x.textureSerial != y.textureSerial || x.textureGeneration != y.textureGeneration ||
            x.clip != y.clip || x.opaque != y.opaque || !(x.color == y.color) || !(x.blend == y.blend))
            return false;
        for (int c = 0; c < 4; ++c)
            if (!(x.pos[c] == y.pos[c]) || !(x.uv[c] == y.uv[c])) return false;
    }
    return true;
}

void pixelsTouched(const Vec2 (&corners)[4], const Rect* clip, int out[4]) {
    PixelBox b = mayTouch(corners, clip);
    out[0] = b.x.lo;
    out[1] = b.y.lo;
    out[2] = b.x.hi + 1;
    out[3] = b.y.hi + 1;
}

float coveredArea(const DrawQuad& q, const Rect& bounds) {
    // The quad (convex: corners in the order bl, br, tr, tl) clipped to each edge of the box in turn.
    std::vector<Vec2> poly{q.pos[0], q.pos[1], q.pos[3], q.pos[2]}, next;
    auto clip = [&](auto inside, auto cut) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) next.push_back(a);
            if (ia != ib) next.push_back(cut(a, b));
        }
        poly.swap(next);
    };
    auto atX = [](Vec2 a, Vec2 b, float x) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](Vec2 a, Vec2 b, float y) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    const float x0 = bounds.minX(), x1 = bounds.maxX(), y0 = bounds.minY(), y1 = bounds.maxY();
    clip([&](Vec2 p) { return p.x >= x0; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x0); });
    clip([&](Vec2 p) { return p.x <= x1; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x1); });
    clip([&](Vec2 p) { return p.y >= y0; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y0); });
    clip([&](Vec2 p) { return p.y <= y1; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y1); });
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

Texture* whiteTexture() {
    static Texture* t = [] {
        auto* w = new Texture();  // lives as long as the process, like the texture cache
        w->name = "<white>";
        w->width = w->height = 2;
        w->valid = true;
        w->mutablePixels().assign(16, 255);
        w->opaque = true;
        return w;
    }();
    return t;
}

void setTextureReleaseHook(TextureReleaseHook hook) { releaseHook() = std::move(hook); }

void notifyTextureReleased(Texture& t) {
    if (releaseHook()) releaseHook()(t);
}

void markTextureChanged(Texture& t) { markTextureChanged(t, 0, 0, t.texelWidth(), t.texelHeight()); }

void markTextureChanged(Texture& t, int x0, int y0, int x1, int y1) {
    t.noteChanged(x0, y0, x1, y1);
    Director::getInstance()->markDirty();
}

}  // namespace engine
