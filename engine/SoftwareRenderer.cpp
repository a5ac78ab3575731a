#include "engine/SoftwareRenderer.h"

#include <vector>

#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/RenderTarget.h"

namespace engine {

bool SoftwareRenderer::screenshot(const std::string& path, std::string& error) {
    if (width_ <= 0 || height_ <= 0) {
        error = "no window size";
        return false;
    }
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
