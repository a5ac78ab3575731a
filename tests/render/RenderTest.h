// Helpers for the renderer suites: small in-memory pictures, and drawing a
// node tree through either backend (the software canvas of render targets,
// or the GL ES 2 renderer on an offscreen Mesa context) into a picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "platform/gl/GlRenderer.h"

namespace engine {
class Node;
struct DrawList;
struct Texture;
}  // namespace engine

namespace rendertest {

// A picture made in memory: f(x, y) gives the straight colour, (0, 0) at the top left.
engine::Texture* makeTexture(int w, int h, const std::function<engine::Color4B(int x, int y)>& f);
engine::Texture* solidTexture(int w, int h, engine::Color4B straight);
// Four quadrants: top-left red, top-right green, bottom-left blue, bottom-right yellow.
engine::Texture* quadrantTexture(int w, int h);

// Premultiplied RGBA, row 0 at the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // (x, y) with the origin at the lower left, as the target's units.
    engine::Color4B at(int x, int y) const;
    // Box of the pixels whose alpha exceeds `minAlpha`, in target units (x0, y0, x1, y1 as a Rect).
    engine::Rect inkBounds(int minAlpha = 127) const;
};

enum class Backend { Software, Gl };
const char* backendName(Backend b);

// Draws `root` (its own transform relative to the lower-left corner) over `clear`.
// For GL, `stats` receives the frame's draw calls.
Picture render(Backend b, engine::Node* root, int w, int h, engine::Color4B clearPremultiplied = {0, 0, 0, 0},
               playroom::gl::FrameStats* stats = nullptr);

// The director's current frame (the running scene and any fade) at w x h.
Picture renderFrame(Backend b, int w, int h);

// A draw list in target pixels drawn at w x h over `clearPremultiplied`.
Picture drawList(Backend b, const engine::DrawList& list, int w, int h, engine::Color4B clearPremultiplied = {0, 0, 0, 255},
                 playroom::gl::FrameStats* stats = nullptr);

// Largest channel difference.
int distance(engine::Color4B a, engine::Color4B b);

}  // namespace rendertest
