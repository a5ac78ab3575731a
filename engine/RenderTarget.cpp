#include "engine/RenderTarget.h"

#include <algorithm>
#include <cstdio>

#include <stb/stb_image_write.h>

#include "engine/Canvas.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"

namespace engine {

namespace {
unsigned nextTargetId() {
    static unsigned n = 0;
    return ++n;
}

void appendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(ctx);
    auto* d = static_cast<unsigned char*>(data);
    out->insert(out->end(), d, d + size);
}

const std::vector<uint8_t>& noPixels() {
    static const std::vector<uint8_t> none;
    return none;
}
}  // namespace

bool writePremultipliedPng(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (path.empty() || !rgba || width <= 0 || height <= 0) return false;
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> straight(n);
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = rgba[i + 3];
        for (size_t k = 0; k < 3; ++k)
            straight[i + k] = a ? static_cast<uint8_t>(std::min(255u, (rgba[i + k] * 255u + a / 2) / a)) : 0;
        straight[i + 3] = static_cast<uint8_t>(a);
    }
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 4, straight.data(), width * 4)) return false;
    // Written beside the final name and renamed over it, so a reader never
    // sees half a picture and a failed write leaves the older file.
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

RenderTarget::RenderTarget() = default;

RenderTarget::~RenderTarget() {
    if (owned_) notifyTextureReleased(*owned_);
}

RenderTarget* RenderTarget::create(int width, int height, int pixelScale) {
    auto* rt = makeNode(new RenderTarget());
    auto tex = std::make_unique<Texture>();
    tex->name = "<render target " + std::to_string(nextTargetId()) + ">";
    tex->isRenderTarget = true;
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide) {
        int s = std::clamp(pixelScale > 0 ? pixelScale : TextureCache::pictureScale(), 1, 2);
        if (width * s > kMaxSide || height * s > kMaxSide) s = 1;
        rt->scale_ = s;
        rt->width_ = width * s;
        rt->height_ = height * s;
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
    collectNode(node, Affine{s, 0, 0, s, 0, 0}, list);
    if (list.quads.empty()) return;
    Canvas(owned_->mutablePixels().data(), width_, height_).draw(list);
    markTextureChanged(*owned_);
}

void RenderTarget::end() { drawing_ = false; }

const std::vector<uint8_t>& RenderTarget::pixels() const { return owned_->valid ? owned_->pixels() : noPixels(); }

Color4B RenderTarget::getPixel(int x, int y) const {
    if (!owned_->valid || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = owned_->pixels().data() +
                       (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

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
