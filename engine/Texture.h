// Pictures by file name. The size is read from the PNG header when the
// picture is first named, so layout and hit tests work without a renderer;
// the pixels are decoded only when something needs them (drawing), and
// pictures not drawn lately are dropped again when the decoded ones outgrow
// the cache's budget (decoded anew, same size, the next time they are drawn).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A number never handed out twice in the process.
uint64_t newTextureSerial();

struct Texture {
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    std::string name;       // asset file name, or a generated name for render targets
    int width = 0;
    int height = 0;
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
    // Counts as a use of the picture (the cache keeps what is used).
    const std::vector<uint8_t>& pixels();
    std::vector<uint8_t>& mutablePixels() {
        pixelsLoaded_ = true;
        opaque = false;
        return pixels_;
    }
    // Pixels of a picture file are in memory now.
    bool decoded() const { return decodedBytes_ > 0; }

    // Bumps the generation for a change of the texels x0..x1, y0..y1 (ends
    // excluded, row 0 at the top). changedSince() gives the box of what
    // changed after generation `gen`; false when not known (too long ago).
    void noteChanged(int x0, int y0, int x1, int y1);
    bool changedSince(unsigned gen, int box[4]) const;

    // Slot for the renderer's own handle (GL texture name, ...).
    unsigned rendererHandle = 0;
    unsigned rendererGeneration = ~0u;

private:
    friend class TextureCache;
    void drop();
    struct Change {
        unsigned from, to;  // the generations before and after
        int box[4];
    };
    std::vector<Change> changes_;  // the last ones, oldest first
    std::vector<uint8_t> pixels_;
    bool pixelsLoaded_ = false;
    size_t decodedBytes_ = 0;  // what this picture file's pixels count against the budget
    uint64_t lastUse_ = 0;     // the cache's frame count at the latest use
};

class TextureCache {
public:
    // Pictures larger than this are refused like a broken file, from their
    // header, before anything is allocated for them.
    static constexpr int kMaxPictureSide = 4096;
    static constexpr long long kMaxPicturePixels = 16LL * 1024 * 1024;
    static bool pictureFits(int width, int height);
    // Decoded pixels of picture files kept at most (bytes). Every screen's
    // own pictures fit many times over; past it, the pictures drawn longest
    // ago are dropped at the end of a frame.
    static constexpr size_t kDecodedBudget = 64u * 1024 * 1024;

    // Never null: a missing file yields an invalid texture of size 0 and one log line.
    static Texture* get(const std::string& name);
    // Decodes PNG bytes into premultiplied RGBA; false if they are not a
    // picture or one larger than pictureFits allows (checked from the header,
    // before anything is allocated). `asIs`: the bytes as the file holds
    // them (no premultiplying).
    static bool decode(const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                       bool asIs = false);
    static void forEach(void (*fn)(Texture&, void*), void* user);

    // End of a frame: drops pictures not used in it while the decoded ones
    // exceed `budget` (tests pass a smaller one).
    static void endFrame(size_t budget = kDecodedBudget);
    struct Stats {
        size_t decodedBytes = 0;   // picture file pixels in memory now
        size_t peakBytes = 0;      // most ever at the end of a frame
        unsigned long long decodes = 0, drops = 0;
    };
    static Stats stats();
};

}  // namespace engine
