// The GL ES 2.0 renderer (the same calls as WebGL 1). It needs only a
// current GL ES 2 context and the size of the drawable in pixels; how the
// context was made (an SDL window, an EGL pbuffer, a browser canvas) is the
// caller's business.
//
// Each frame the scene is walked into a draw list (engine/DrawList.h) and
// drawn as textured quads: consecutive quads of one texture, blend function
// and clip rectangle go out in one draw call. Textures are uploaded once
// (pictures are shared by file name through the texture cache) and again
// only when their pixels change (render targets, which are drawn on the CPU).
// The design area goes onto the drawable as the director maps it (exact fit
// on the launch shape; that shape scaled and centred after a resize).
//
// With damage drawing on, a frame is drawn only where it differs from the
// last one (engine/Damage.h): each damaged rectangle is cleared and drawn
// again under a scissor, with the quads that touch it. The buffer must
// still hold an earlier frame; the host says how old (buffer age) and shows
// lastDamage() of the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Damage.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"

namespace playroom::gl {

struct FrameStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned textureUploads = 0;
    double pixels = 0;     // drawable pixels filled, summed over the quads (overdraw counts)
    bool skipped = false;  // nothing changed: nothing was drawn
    double damagedPixels = 0;  // the drawable's pixels drawn again (all of them for a whole frame)
    unsigned damageRects = 0;
};

class GlRenderer : public engine::Renderer {
public:
    // The context must be current. On failure (shaders do not build) ok() is false.
    GlRenderer(int drawableWidth, int drawableHeight);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return program_ != 0; }
    const std::string& error() const { return error_; }
    void setDrawableSize(int width, int height);
    int drawableWidth() const { return width_; }
    int drawableHeight() const { return height_; }

    // Draws the director's frame into the bound framebuffer; with frame
    // skipping on, only when it differs from the frame drawn last (or the
    // director was told to redraw): an unchanged frame draws nothing, and
    // the framebuffer still holds the last one.
    void drawFrame() override;
    bool lastFrameDrawn() const override { return drawn_; }
    // For hosts that show a frame only when one was drawn (not for a
    // surface that presents after every drawFrame, whatever it drew).
    void setFrameSkipping(bool on) { skipping_ = on; }
    bool isFrameSkipping() const { return skipping_; }
    // Frames old the buffer about to be drawn is: 1 when it holds the last
    // frame drawn, 0 when unknown (then the frame is drawn whole).
    using BufferAge = std::function<int()>;
    // Draws only what changed (null: every frame whole, the default).
    void setDamageDrawing(BufferAge age);
    // What the last frame drawn changed on screen: the part to show.
    const engine::Damage& lastDamage() const { return damage_; }
    // Draws the frame, reads it back and writes it as PNG.
    bool screenshot(const std::string& path, std::string& error) override;

    // What the drawable is cleared to before a frame (straight colour; opaque black by default).
    void setClearColor(engine::Color4B c) { clear_ = c; }
    // Draws a list given in design units (designWidth x designHeight over the
    // drawable), only within `area` (drawable pixels) when given.
    void drawList(const engine::DrawList& list, float designWidth, float designHeight, bool clearFirst = true,
                  const engine::PixelRect* area = nullptr);
    // The bound framebuffer's pixels, RGBA straight from GL, row 0 at the top.
    std::vector<uint8_t> readPixels();

    const FrameStats& lastFrame() const { return stats_; }

private:
    void bindTexture(engine::Texture* t);
    void flush(size_t first, size_t count, const engine::DrawQuad& q, const engine::DrawList& list, float sx, float sy,
               const engine::PixelRect* area);
    void upload(engine::Texture* t, bool fresh);
    void forgetTexture(engine::Texture& t);

    int width_ = 0, height_ = 0;
    engine::Color4B clear_{0, 0, 0, 255};
    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;
    int locScale_ = -1, locTex_ = -1;
    std::string error_;
    std::vector<uint8_t> vertices_;
    std::unordered_set<engine::Texture*> uploaded_;
    FrameStats stats_;
    bool skipping_ = false, drawn_ = false;
    // The frame the framebuffer holds, as it was drawn.
    engine::DrawList frame_, shownFrame_;
    bool shown_ = false;
    int shownWidth_ = 0, shownHeight_ = 0;
    engine::Color4B shownClear_;
    BufferAge bufferAge_;
    engine::DamageHistory history_;
    engine::Damage damage_;
    engine::DrawList part_;  // the quads of one damaged rectangle
};

}  // namespace playroom::gl
