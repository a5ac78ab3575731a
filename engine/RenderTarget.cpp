/*
 * Draws nodes on the CPU into a texture the target owns, and reads, replaces or saves its pixels.
 * draw() collects a node into a DrawList, has a Canvas paint it, then marks the touched rectangle
 * as changed. Pixels are premultiplied RGBA with the top row first, while coordinates passed in
 * count y from the bottom. A target created with an unusable size keeps an invalid texture, and
 * the methods that touch pixels check for that first.
 */
#include "engine/RenderTarget.h"

#include <algorithm>
#include <cstdio>

#include <stb/stb_image_write.h>

#include "engine/Canvas.h"
#include "engine/DrawList.h"
#include "engine/DurableFile.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"

namespace engine {

namespace {
unsigned nextTargetId() {
    static unsigned n = 0;
    return ++n;
}

// Matches the writer callback of stb; appending works however many pieces the data comes in.
void appendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    auto* d = static_cast<unsigned char*>(data);
    out->insert(out->end(), d, d + size);
}

const std::vector<uint8_t>& noPixels() {
    static const std::vector<uint8_t> none;
    return none;
}
}  // namespace

// Unless asIs is set, colour is divided by alpha again, since PNG stores straight alpha. Adding a
// / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. A colour above its
// alpha is capped at 255, and zero alpha gives black instead of a division by zero. Bad sizes or a
// failed encode return an empty vector.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, bool asIs) {
    if (!rgba || width <= 0 || height <= 0) return {};
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> straight;
    if (!asIs) {
        straight.resize(n);
        for (size_t i = 0; i < n; i += 4) {
            unsigned a = rgba[i + 3];
            for (size_t k = 0; k < 3; ++k)
                straight[i + k] = a ? static_cast<uint8_t>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a)) : 0;
            straight[i + 3] = static_cast<uint8_t>(a);
        }
    }
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, asIs ? rgba : straight.data(), width * 4))
        return {};
    return png;
}

bool writePremultipliedPng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (path.empty()) return false;
    std::vector<uint8_t> png = encodePng(rgba, width, height);
    std::string error;
    return !png.empty() && writeFileReplacing(path, png.data(), png.size(), error);
}

RenderTarget::RenderTarget() = default;

RenderTarget::~RenderTarget() {
    // Runs while the texture still exists; owned_ is destroyed after this body.
    if (owned_) notifyTextureReleased(*owned_);
}

RenderTarget* RenderTarget::create(int width, int height, int pixelScale) {
    auto* rt = makeNode(new RenderTarget());
    auto tex = std::make_unique<Texture>();
    tex->name = "<render target " + std::to_string(nextTargetId()) + ">";
    tex->isRenderTarget = true;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        // A scale of zero or less means the scale of the loaded pictures. If doubling would push
        // either side past the limit, the next line falls back to 1.
        int s = std::clamp(pixelScale > 0 ? pixelScale : TextureCache::pictureScale(), 1, 2);
        if (width * s > kMaxSide || height * s > kMaxSide) s = 1;
        rt->scale_ = s;
        rt->width_ = width * s;
        rt->height_ = height * s;
        // The texture's width and height stay in the units asked for, while the pixel sizes carry
        // the scale: 100 by 50 at scale 2 holds 200 by 100 pixels, or 80000 bytes.
        tex->width = width;
        tex->height = height;
        tex->pixelWidth = rt->width_;
        tex->pixelHeight = rt->height_;
        tex->valid = true;
        tex->mutablePixels().assign(static_cast<size_t>(rt->width_) * static_cast<size_t>(rt->height_) * 4, 0);
    } else {
        tex->mutablePixels().clear();
    }
    rt->owned_ = std::move(tex);
    rt->setTexture(rt->owned_.get());
    return rt;
}

void RenderTarget::clear(float r, float g, float b, float a) {
    if (!owned_->valid) return;
    Canvas(owned_->mutablePixels().data(), width_, height_).clear(premultipliedColor(r, g, b, a));
    markTextureChanged(*owned_);
}

void RenderTarget::begin() { drawing_ = true; }

void RenderTarget::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTarget::draw(Node* node) {
    if (!node || !owned_->valid) return;
    DrawList list;
    const auto s = static_cast<float>(scale_);
    // The base transform scales node units to pixels, so the quads and their rectangles below are
    // already in pixels.
    collectNode(node, Affine{s, 0, 0, s, 0, 0}, list);
    if (list.quads.empty()) return;
    Canvas(owned_->mutablePixels().data(), width_, height_).draw(list);
    // Only what the quads may touch changed: a frame redraws and uploads just that.
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (const DrawQuad& q : list.quads) {
        int b[4];
        pixelsTouched(q.pos, q.clip >= 0 ? &list.clips[static_cast<size_t>(q.clip)] : nullptr, b);
        // An empty rectangle must not widen the union. The union itself starts inside out, so if
        // no quad touches anything it stays that way and the check below returns.
        if (b[0] >= b[2] || b[1] >= b[3]) continue;
        x0 = std::min(x0, b[0]);
        y0 = std::min(y0, b[1]);
        x1 = std::max(x1, b[2]);
        y1 = std::max(y1, b[3]);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // Flips y from bottom-up to rows counted from the top: at height 100, y from 10 to 30 becomes
    // rows 70 to 90.
    markTextureChanged(*owned_, x0, height_ - y1, x1, height_ - y0);
}

void RenderTarget::end() { drawing_ = false; }

const std::vector<uint8_t>& RenderTarget::pixels() const { return owned_->valid ? owned_->pixels() : noPixels(); }

bool RenderTarget::setPixels(const std::vector<uint8_t>& rgba) {
    // The size must match exactly, because the texture's dimensions stay as they are.
    if (!owned_->valid || rgba.size() != owned_->pixels().size()) return false;
    owned_->mutablePixels() = rgba;
    markTextureChanged(*owned_);
    return true;
}

bool RenderTarget::hasAnyPixel() const {
    const std::vector<uint8_t>& px = pixels();
    // Starts at the first alpha byte and steps a pixel at a time, so colour under zero alpha does
    // not count.
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 0) return true;
    return false;
}

Color4B RenderTarget::getPixel(int x, int y) const {
    if (!owned_->valid || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // y = 0 is the bottom row, which is stored last.
    const uint8_t* p = owned_->pixels().data() +
                       (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Undoes the premultiplication with the same rounding and cap as encodePng, so the result matches
// what a saved picture holds.
Color4B RenderTarget::getStraightPixel(int x, int y) const {
    Color4B c = getPixel(x, y);
    if (c.a == 0) return {0, 0, 0, 0};
    auto un = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255u, (v * 255u + c.a / 2u) / c.a)); };
    return {un(c.r), un(c.g), un(c.b), c.a};
}

bool RenderTarget::saveToPath(const std::string& path) const {
    if (!owned_->valid) return false;
    return writePremultipliedPng(path, owned_->pixels().data(), width_, height_);
}

bool RenderTarget::saveToFile(const std::string& fileName) {
    // The game names a plain file; nothing may steer the write elsewhere.
    if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos ||
        fileName.find('\\') != std::string::npos)
        return false;
    return saveToPath(FileUtils::writableDir() + "/" + fileName);
}

}  // namespace engine
