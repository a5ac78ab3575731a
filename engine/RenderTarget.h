// An offscreen picture the game draws into: the colouring page's painting,
// the magic drawing's cover, the snapshot.
//
// The pixels live in main memory (RGBA 8 bits per channel, premultiplied
// alpha) and are drawn by the software canvas (engine/Canvas.h), so a
// target works the same with or without a GPU: headless logic tests paint
// and read exact pixels, and every draw is complete when the call returns.
// Shown on screen, the target is a sprite whose texture the GL renderer
// uploads again whenever its pixels have changed.
//
// Use:
//   auto* rt = RenderTarget::create(w, h);      // transparent, w x h design units
//   layer->addChild(rt);                        // shown like a sprite, centre anchor
//   rt->begin();
//   rt->draw(dab);                              // dab's own position/anchor/scale/rotation,
//   rt->draw(dab2);                             // relative to the target's lower-left corner
//   rt->end();
//   rt->saveToFile("Image_Save.png");           // PNG with alpha in FileUtils::writableDir()
//
// draw() renders the node with its subtree at once, whatever its parent
// (its parent's transform is not applied); the node need not be in a scene
// and may be a throwaway. Drawing outside begin()/end() works the same.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

class RenderTarget : public Sprite {
public:
    // Never null. Sizes are design units; a size of 0 or below, or above
    // kMaxSide, gives an empty target that draws and saves nothing. The
    // target holds `pixelScale` pixels a unit each way (0: as many as the
    // window's pictures, so what is painted is as sharp as they are; 1 for
    // a picture of a fixed pixel size).
    static RenderTarget* create(int width, int height, int pixelScale = 0);
    static constexpr int kMaxSide = 8192;
    ~RenderTarget() override;

    // What the pixel calls below count in.
    int getPixelWidth() const { return width_; }
    int getPixelHeight() const { return height_; }
    int getPixelScale() const { return scale_; }

    // Fills the whole target; straight (not premultiplied) colour, each 0..1.
    void clear(float r, float g, float b, float a);
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws `node` and its subtree into the target now.
    void draw(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }

    // The target shown as a sprite: the target itself.
    Sprite* getSprite() { return this; }

    // Writes the pixels as a PNG with alpha (not premultiplied) named `fileName`
    // in FileUtils::writableDir(), replacing any older file whole; true once the
    // file is complete. A name with a directory part is refused.
    bool saveToFile(const std::string& fileName);
    // Same, to a full path (the headless screenshot, tests).
    bool saveToPath(const std::string& path) const;

    // The pixel at (x, y), origin at the lower left, premultiplied; (0,0,0,0) outside.
    Color4B getPixel(int x, int y) const;
    // Straight colour of the pixel (alpha divided out), as a saved PNG holds it.
    Color4B getStraightPixel(int x, int y) const;
    // All pixels, premultiplied RGBA, row 0 at the top.
    const std::vector<uint8_t>& pixels() const;
    // Replaces every pixel (premultiplied RGBA, row 0 at the top); false if the size is not the target's.
    bool setPixels(const std::vector<uint8_t>& rgba);
    // True if any pixel is not fully transparent.
    bool hasAnyPixel() const;

    const char* kindName() const override { return "RenderTarget"; }
    std::string dumpExtra() const override { return {}; }

protected:
    RenderTarget();

private:
    std::unique_ptr<Texture> owned_;
    int width_ = 0, height_ = 0;  // pixels
    int scale_ = 1;
    bool drawing_ = false;
};

// Premultiplied RGBA (row 0 at the top) as PNG bytes: with straight alpha,
// as a picture viewer expects, or `asIs` (the bytes unchanged, so that they
// come back bit for bit). Empty if it could not.
std::vector<uint8_t> encodePng(const uint8_t* rgba, int width, int height, bool asIs = false);

// Writes premultiplied RGBA (row 0 at the top) as a PNG with straight alpha,
// replacing an older file in one step (engine/DurableFile.h); false if it could not.
bool writePremultipliedPng(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace engine
