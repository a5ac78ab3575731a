// A renderer without a GPU: draws the frame with the software canvas only
// when a screenshot is asked for (headless runs where no GL context can be
// had). drawFrame() does nothing, so frames cost nothing.
#pragma once

#include <string>

#include "engine/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    // The window's size in pixels; the design area is mapped onto it as the director maps it.
    SoftwareRenderer(int width, int height) : width_(width), height_(height) {}
    void drawFrame() override {}
    bool screenshot(const std::string& path, std::string& error) override;

private:
    int width_, height_;
};

}  // namespace engine
