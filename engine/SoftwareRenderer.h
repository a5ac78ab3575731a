// A renderer without a GPU: draws the frame with the software canvas only
// when a screenshot is asked for (headless runs where no GL context can be
// had). drawFrame() does nothing, so frames cost nothing, unless frames are
// asked for: then each is drawn into a kept frame buffer, whole or only
// where it changed (engine/Damage.h), which tests compare.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Damage.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    // The window's size in pixels; the design area is mapped onto it as the director maps it.
    SoftwareRenderer(int width, int height) : width_(width), height_(height) {}
    enum class Frames { None, Whole, Damaged };
    void setFrameDrawing(Frames f) { frames_ = f; }
    void drawFrame() override;
    bool lastFrameDrawn() const override { return drawn_; }
    bool screenshot(const std::string& path, std::string& error) override;
    // The kept frame (premultiplied RGBA, row 0 at the top) and what the last frame drew of it.
    const std::vector<uint8_t>& framePixels() const { return buffer_; }
    const Damage& lastDamage() const { return damage_; }

private:
    int width_, height_;
    Frames frames_ = Frames::None;
    bool drawn_ = false, haveShown_ = false;
    std::vector<uint8_t> buffer_;
    DrawList list_, shown_;
    Damage damage_;
};

}  // namespace engine
