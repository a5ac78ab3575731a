// A GL ES 2 context without any display: EGL on Mesa's surfaceless
// platform (software rasteriser), drawing into a pbuffer of the window's
// size, or into a framebuffer object where no pbuffer can be had. The
// headless runner's screenshots and the pixel tests draw through it with
// the same renderer the window uses.
#pragma once

#include <memory>
#include <string>

#include "engine/Renderer.h"
#include "platform/headless/Headless.h"

namespace playroom::gl {

class GlRenderer;

class Offscreen {
public:
    // Null with the reason when no context can be made.
    static std::unique_ptr<Offscreen> create(int width, int height, std::string& error);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    // "EGL 1.5 pbuffer, OpenGL ES 3.2 Mesa ... on llvmpipe ..."
    const std::string& description() const { return description_; }

private:
    Offscreen() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    unsigned fbo_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
    std::string description_;
};

// The headless runner's renderer: frames cost nothing; a screenshot makes
// the offscreen context on first use and draws through the GL renderer. If
// no context can be had it says so once on stderr and draws the screenshot
// with the software canvas instead.
//
// With a frame drawing other than none, every frame is drawn through the GL
// renderer (or only frames that differ from the last one, as the window
// does, or only the part of them that differs), at a quarter of the
// window's size to keep it cheap: the trace must not depend on which frames
// were drawn. With a counts file too, "drawn N skipped M" is added to it at
// the end.
class HeadlessRenderer : public engine::Renderer {
public:
    using FrameDrawing = headless::FrameDrawing;
    HeadlessRenderer(int width, int height, FrameDrawing drawing);
    ~HeadlessRenderer() override;
    void drawFrame() override;
    bool lastFrameDrawn() const override { return drawn_; }
    bool screenshot(const std::string& path, std::string& error) override;
    // True once a screenshot went through GL (tests).
    bool usedGl() const { return renderer_ != nullptr; }

private:
    bool ensureGl();
    int width_, height_;
    FrameDrawing drawing_;
    bool drawn_ = false, damaging_ = false;
    unsigned long long framesDrawn_ = 0, framesSkipped_ = 0;
    bool tried_ = false;
    std::unique_ptr<Offscreen> offscreen_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<engine::Renderer> fallback_;
};

engine::Renderer* createHeadlessRenderer(int width, int height, const headless::FrameDrawing& drawing);

}  // namespace playroom::gl
