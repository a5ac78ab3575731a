/*
 * Draws the collected scene into main memory, either into a kept buffer frame by frame or into a
 * fresh one for a PNG. In damaged mode a frame's draw list is compared with the last one's, and
 * only the rectangles that differ are redrawn over the kept pixels.
 */
#include "engine/SoftwareRenderer.h"

#include <vector>

#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/RenderTarget.h"

namespace engine {

void SoftwareRenderer::drawFrame() {
    drawn_ = false;
    if (frames_ == Frames::None || width_ <= 0 || height_ <= 0) return;
    list_.clear();
    collectFrame(list_, Director::getInstance()->designToPixels(static_cast<float>(width_), static_cast<float>(height_)));
    buffer_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // The first frame has nothing to compare with and is drawn whole.
    damage_ = frames_ == Frames::Damaged && haveShown_ ? frameDamage(shown_, list_, width_, height_)
                                                        : Damage::whole(width_, height_);
    Canvas canvas(buffer_.data(), width_, height_);
    for (const PixelRect& r : damage_.rects()) {
        canvas.setScissor(r.x0, r.y0, r.x1, r.y1);
        canvas.clear({0, 0, 0, 255});
        canvas.draw(list_);
    }
    drawn_ = !damage_.isEmpty();
    // This list becomes the one the next frame is compared with, even if nothing was drawn.
    std::swap(list_, shown_);
    haveShown_ = true;
}

bool SoftwareRenderer::screenshot(const std::string& path, std::string& error) {
    if (width_ <= 0 || height_ <= 0) {
        error = "no window size";
        return false;
    }
    // A separate buffer and list leave the kept frame and its damage tracking untouched, and let a
    // screenshot work with Frames::None too.
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    Canvas canvas(rgba.data(), width_, height_);
    canvas.clear({0, 0, 0, 255});
    DrawList list;
    collectFrame(list, Director::getInstance()->designToPixels(static_cast<float>(width_), static_cast<float>(height_)));
    canvas.draw(list);
    // The screen shows no transparency: what an erasing blend left is black.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (!writePremultipliedPng(path, rgba.data(), width_, height_)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
