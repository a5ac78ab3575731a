#include "engine/RenderTarget.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace engine {

namespace {
unsigned nextTargetId() {
    static unsigned n = 0;
    return ++n;
}
}  // namespace

RenderTarget* RenderTarget::create(int width, int height) {
    auto* t = makeNode(new RenderTarget());
    t->buffer_.resize(std::max(1, width), std::max(1, height));
    t->texture_.name = "<render target " + std::to_string(nextTargetId()) + ">";
    t->texture_.width = t->buffer_.width;
    t->texture_.height = t->buffer_.height;
    t->texture_.valid = true;
    t->texture_.isRenderTarget = true;
    t->publish();
    t->setTexture(&t->texture_);
    t->file_.clear();
    return t;
}

RenderTarget::~RenderTarget() = default;

void RenderTarget::publish() {
    texture_.mutablePixels() = buffer_.rgba;
    ++texture_.generation;
    Director::getInstance()->markDirty();
}

void RenderTarget::clear(float r, float g, float b, float a) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    buffer_.fill({ch(r), ch(g), ch(b), ch(a)});
    publish();
}

void RenderTarget::begin() {
    drawing_ = true;
    ++begins_;
}

void RenderTarget::draw(Node* node) {
    if (!node) return;
    SoftwareRaster::drawNode(buffer_, node, Affine{});
    ++draws_;
    if (!drawing_) publish();
}

void RenderTarget::end() {
    drawing_ = false;
    publish();
}

bool RenderTarget::saveToFile(const std::string& fileName) const {
    if (fileName.empty() || fileName.find('/') != std::string::npos) return false;
    return buffer_.savePng(FileUtils::writableDir() + "/" + fileName);
}

Color4B RenderTarget::pixelAt(int x, int y) const {
    Color4B p = buffer_.at(x, buffer_.height - 1 - y);
    if (p.a == 0) return {0, 0, 0, 0};
    auto un = [&](uint8_t c) { return static_cast<uint8_t>(std::min(255, (c * 255 + p.a / 2) / p.a)); };
    return {un(p.r), un(p.g), un(p.b), p.a};
}

}  // namespace engine
