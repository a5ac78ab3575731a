// A CPU rasteriser of the scene graph into an RGBA buffer: textured, tinted,
// rotated quads with per-node blend functions, labels, render targets,
// particles, clipping scroll views and the fade transition. Render targets
// draw with it (so their pixels are exact and need no GPU), and headless
// screenshots use it when no GPU renderer is installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Types.h"

namespace engine {

class Node;
class Scene;

// Premultiplied RGBA8, row 0 at the top (as PNG files store it).
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    void resize(int w, int h);
    void fill(Color4B c);  // straight colour, stored premultiplied
    Color4B at(int x, int yFromTop) const;
    // Writes a PNG with alpha (un-premultiplied); atomically: a temporary
    // file in the same directory renamed over `path`. False on any failure.
    bool savePng(const std::string& path) const;
};

class SoftwareRaster {
public:
    // Draws `node` and its subtree with `toTarget` mapping the node's parent
    // space into target pixels (origin bottom left, y up).
    static void drawNode(PixelBuffer& target, const Node* node, const Affine& parentToTarget, float parentOpacity = 1.f);
    // The running scene (and the transition) as the window shows it.
    static void drawFrame(PixelBuffer& target);
};

// A Renderer that draws only on screenshot (headless without a GPU).
class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height) : width_(width), height_(height) {}
    void drawFrame() override {}
    bool screenshot(const std::string& path, std::string& error) override;

private:
    int width_, height_;
};

}  // namespace engine
