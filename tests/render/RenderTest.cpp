/*
 * Makes small textures in memory and draws node trees, draw lists or the director's frame into a
 * Picture, on the CPU or through GL. Either way the result is premultiplied bytes with row 0 at
 * the top, so tests can compare the backends pixel by pixel. The GL paths all go through withGl(),
 * which sets up a context and a renderer for each picture and turns a failed setup into a test
 * failure with an empty Picture. On the CPU, render() goes through a RenderTarget, while
 * drawList() and renderFrame() use a Canvas directly.
 */
#include "tests/render/RenderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Canvas.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Node.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"
#include "platform/gl/Offscreen.h"

using namespace engine;

namespace rendertest {

Texture* makeTexture(int w, int h, const std::function<Color4B(int, int)>& f) {
    static std::vector<std::unique_ptr<Texture>> keep;  // as long as the process, like cached pictures
    static int serial = 0;
    auto t = std::make_unique<Texture>();
    t->name = "fixture " + std::to_string(++serial);
    t->width = w;
    t->height = h;
    t->valid = true;
    auto& px = t->mutablePixels();
    px.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = f(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Premultiplies with rounding: 200 at alpha 220 gives (44000 + 127) / 255 = 173, where
            // plain division would give 172.
            p[0] = static_cast<uint8_t>((c.r * c.a + 127) / 255);
            p[1] = static_cast<uint8_t>((c.g * c.a + 127) / 255);
            p[2] = static_cast<uint8_t>((c.b * c.a + 127) / 255);
            p[3] = c.a;
        }
    // Moving the owner leaves the Texture itself in place, so pointers handed out earlier stay
    // valid when the vector grows.
    keep.push_back(std::move(t));
    return keep.back().get();
}

Texture* solidTexture(int w, int h, Color4B c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

Texture* quadrantTexture(int w, int h) {
    return makeTexture(w, h, [w, h](int x, int y) {
        bool left = x < w / 2, top = y < h / 2;
        if (top) return left ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        return left ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 0, 255};
    });
}

// Turns the row round: in a picture 240 high, y = 0 reads row 239. Outside the picture the answer
// is clear, which also covers the empty Picture of a failed GL setup.
Color4B Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The box starts inside out and closes around each pixel found; x1 still at -1 means there was
// none, and the Rect is empty. The last two values are extents, so a single pixel at (3, 5) gives
// 3, 5, 1, 1.
Rect Picture::inkBounds(int minAlpha) const {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y).a > minAlpha) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1 - x0), static_cast<float>(y1 + 1 - y0)};
}

const char* backendName(Backend b) { return b == Backend::Gl ? "Gl" : "Software"; }

int distance(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

namespace {

// A GL renderer of w x h on an offscreen context, given to `draw`; the picture it leaves.
Picture withGl(int w, int h, const std::function<void(playroom::gl::GlRenderer&)>& draw) {
    Picture pic;
    std::string why;
    auto ctx = playroom::gl::Offscreen::create(w, h, why);
    if (!ctx) {
        ADD_FAILURE() << "no offscreen GL ES context: " << why;
        return pic;
    }
    // Declared after the context, so it is destroyed first, while the context still exists. The
    // pixels have to be read before either goes.
    playroom::gl::GlRenderer r(w, h);
    if (!r.ok()) {
        ADD_FAILURE() << r.error();
        return pic;
    }
    draw(r);
    pic.width = w;
    pic.height = h;
    pic.rgba = r.readPixels();
    return pic;
}

Picture drawWithGl(const DrawList& list, int w, int h, Color4B clear, playroom::gl::FrameStats* stats) {
    return withGl(w, h, [&](playroom::gl::GlRenderer& r) {
        // The clear colour is straight for GL; the fixtures use opaque or fully clear backgrounds.
        r.setClearColor(clear);
        r.drawList(list, static_cast<float>(w), static_cast<float>(h));
        // Copied while the renderer lives; after a failed setup `stats` is left untouched.
        if (stats) *stats = r.lastFrame();
    });
}

}  // namespace

Picture render(Backend b, Node* root, int w, int h, Color4B clear, playroom::gl::FrameStats* stats) {
    if (b == Backend::Gl) {
        DrawList list;
        collectNode(root, Affine{}, list);
        return drawWithGl(list, w, h, clear, stats);
    }
    RenderTarget* rt = RenderTarget::create(w, h);
    // The target takes straight colour as fractions, so the premultiplied clear is divided by its
    // alpha: red 64 at alpha 128 becomes 0.5. A clear alpha of 0 gives 0 instead of a division by
    // zero.
    rt->clear(clear.a ? clear.r / static_cast<float>(clear.a) : 0, clear.a ? clear.g / static_cast<float>(clear.a) : 0,
              clear.a ? clear.b / static_cast<float>(clear.a) : 0, clear.a / 255.f);
    rt->begin();
    rt->draw(root);
    rt->end();
    return {w, h, rt->pixels()};
}

Picture drawList(Backend b, const DrawList& list, int w, int h, Color4B clear, playroom::gl::FrameStats* stats) {
    if (b == Backend::Gl) return drawWithGl(list, w, h, clear, stats);
    Picture pic{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    // The canvas draws straight into the picture's own bytes, so `rgba` must not be resized from
    // here on.
    Canvas canvas(pic.rgba.data(), w, h);
    canvas.clear(clear);
    canvas.draw(list);
    return pic;
}

Picture renderFrame(Backend b, int w, int h) {
    // GL through the renderer's own frame path (the director's map, culling, the fade).
    if (b == Backend::Gl) return withGl(w, h, [](playroom::gl::GlRenderer& r) { r.drawFrame(); });
    Picture pic{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    Canvas canvas(pic.rgba.data(), w, h);
    canvas.clear({0, 0, 0, 255});
    DrawList list;
    collectFrame(list, Director::getInstance()->designToPixels(static_cast<float>(w), static_cast<float>(h)));
    canvas.draw(list);
    return pic;
}

}  // namespace rendertest
