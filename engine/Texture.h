// Pictures by file name. The size is read from the PNG header when the
// picture is first named, so layout and hit tests work without a renderer;
// the pixels are decoded only when something needs them (drawing).
//
// Every picture also exists at twice its size in the 2x/ folder of the
// assets. On a window with the pixels for it the pixels come from there,
// while the picture keeps its 1x size: layout never sees which set is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A number never handed out twice in the process.
uint64_t newTextureSerial();

struct Texture {
    std::string name;       // asset file name, or a generated name for render targets
    int width = 0;          // size in design units: the 1x picture's
    int height = 0;
    // Where the pixels come from (name, or its 2x rendering) and their size;
    // 0 x 0: the same as width x height.
    std::string file;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int texelWidth() const { return pixelWidth > 0 ? pixelWidth : width; }
    int texelHeight() const { return pixelHeight > 0 ? pixelHeight : height; }
    bool valid = false;     // false: missing or broken file (drawn as nothing)
    bool isRenderTarget = false;
    unsigned generation = 0;  // bumped whenever the pixels change (render targets)
    // Tells this picture from any earlier one that lived at the same address
    // (a frame is compared with the last one by what it shows).
    uint64_t serial = newTextureSerial();
    // Every pixel fully opaque: known once a picture file's pixels are decoded,
    // false for pictures whose pixels are written (render targets, glyphs).
    bool opaque = false;

    // RGBA8, premultiplied alpha, rows bottom-up is NOT assumed: row 0 is the top.
    const std::vector<uint8_t>& pixels();
    std::vector<uint8_t>& mutablePixels() {
        pixelsLoaded_ = true;
        opaque = false;
        return pixels_;
    }

    // Slot for the renderer's own handle (GL texture name, ...).
    unsigned rendererHandle = 0;
    unsigned rendererGeneration = ~0u;

private:
    friend class TextureCache;
    std::vector<uint8_t> pixels_;
    bool pixelsLoaded_ = false;
};

class TextureCache {
public:
    // Never null: a missing file yields an invalid texture of size 0 and one log line.
    static Texture* get(const std::string& name);
    // Decodes PNG bytes into premultiplied RGBA; false if they are not a picture.
    static bool decode(const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba);
    static void forEach(void (*fn)(Texture&, void*), void* user);

    // The set pictures are drawn from: 1 or 2 (the window's view decides).
    // A change re-points the pictures already named; their sizes stay.
    static void setPictureScale(int scale);
    static int pictureScale();
    // The largest picture side the renderer takes (0: any). A 2x picture
    // beyond it is drawn from its 1x file.
    static void setMaxPictureSize(int pixels);

    struct PictureFile {
        std::string file;
        int width = 0, height = 0;  // pixels
        int scale = 1;
        std::optional<std::vector<unsigned char>> bytes;
    };
    // The file a picture's pixels come from at the current scale, read whole
    // (safe on any thread); no bytes if neither set has it as a picture.
    static PictureFile choosePictureFile(const std::string& name);
    // The bytes of the file a picture's pixels come from.
    static std::optional<std::vector<unsigned char>> readPicture(const Texture& t);
};

}  // namespace engine
