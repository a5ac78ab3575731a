// The software rasteriser: draws a DrawList into an RGBA8 premultiplied
// buffer with the GL ES 2 rules the GPU renderer follows (pixel centres at
// half units, bilinear sampling clamped to the edge, the blend factors of
// glBlendFunc applied to colour and alpha alike). Render targets draw with
// it, so the colouring page and the magic cover work headless, exactly and
// without a GPU; it also serves as the screenshot renderer where no GL
// context can be had.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Texture.h"

namespace engine {

class Canvas {
public:
    // `rgba`: width * height * 4 bytes, premultiplied, row 0 at the top.
    // One unit of the target space is one pixel; y grows upwards.
    Canvas(uint8_t* rgba, int width, int height) : px_(rgba), w_(width), h_(height) {}

    // Limits clear() and draw() to the pixels x0 <= x < x1, y0 <= y < y1 (y
    // up); what they write there is exactly what they write without it.
    void setScissor(int x0, int y0, int x1, int y1);
    void clearScissor();

    void clear(Color4B premultiplied);
    void draw(const DrawList& list);
    void draw(const DrawQuad& quad, const Rect* clip);

    // Pixel operations done so far (benchmarks).
    uint64_t pixelsTouched() const { return touched_; }

private:
    // A quad whose picture is only moved, one texel a pixel: rows x0..x1, y0..y1 (ends excluded).
    // (rx, ry): the first pixel without the scissor, which the sampling starts from.
    // `spans`: the picture's row spans (Texture::rowSpans) when a clear texel
    // leaves the pixel as it is, else null.
    void drawMovedPicture(const DrawQuad& q, const uint8_t* texels, int tw, int th, int rx, int ry, int x0, int x1,
                          int y0, int y1, int stepX, int stepY, const Texture::RowSpan* spans);

    uint8_t* px_;
    int w_, h_;
    uint64_t touched_ = 0;
    int sx0_ = 0, sy0_ = 0, sx1_ = 1 << 30, sy1_ = 1 << 30;  // the scissor
    std::vector<uint8_t> selfCopy_;  // when a target draws its own picture into itself
};

// Premultiplies straight colour values in 0..1 into bytes.
Color4B premultipliedColor(float r, float g, float b, float a);

}  // namespace engine
