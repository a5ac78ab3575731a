// Pictures by file name. The size is read from the PNG header when the
// picture is first named, so layout and hit tests work without a renderer;
// the pixels are decoded only when something needs them (drawing), and
// pictures not drawn lately are dropped again when the decoded ones outgrow
// the cache's budget (decoded anew, same size, the next time they are drawn).
//
// Pictures up to 1024 pixels a side also exist at twice their size in the 2x/
// folder of the assets. On a window with the pixels for it the pixels come
// from there, while the picture keeps its 1x size: layout never sees which
// set is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
    // Every pixel grey (red, green and blue the same), likewise known once a
    // picture file is decoded: the renderer may keep it as one or two
    // channels instead of four (the same colours when drawn).
    bool grey = false;

    // RGBA8, premultiplied alpha, rows bottom-up is NOT assumed: row 0 is the top.
    // Counts as a use of the picture (the cache keeps what is used), and as
    // one on the CPU: a picture file drawn lately on the CPU keeps its pixels
    // beside the renderer's copy.
    const std::vector<uint8_t>& pixels();
    // The same pixels for the renderer's upload: a use, but not one on the CPU.
    const std::vector<uint8_t>& pixelsToUpload();
    // Whether a quad of this picture can be drawn: decodes it unless the
    // renderer already holds its current pixels. A use of the picture.
    bool drawable();
    // The renderer's copy has the current pixels.
    bool heldByRenderer() const { return rendererHandle != 0 && rendererGeneration == generation; }
    // The renderer tells it has uploaded the current pixels. A picture file
    // not drawn on the CPU lately lets its own copy go (the renderer's one
    // is what the screen needs; a CPU draw decodes it again).
    void uploaded();
    std::vector<uint8_t>& mutablePixels() {
        pixelsLoaded_ = true;
        opaque = grey = false;
        return pixels_;
    }
    // Of each texel row of a picture file, the columns first..last (last
    // excluded; first >= last: none) outside which every texel is fully clear,
    // and the longest run solidFirst..solidLast of texels that are opaque
    // white: a brush dab is drawn without its clear corners, and its solid
    // middle is its colour. Empty for render targets, whose pixels change,
    // and for a picture that cannot be drawn.
    struct RowSpan {
        int first, last;
        int solidFirst, solidLast;
    };
    const std::vector<RowSpan>& rowSpans();
    // Pixels of a picture file are in memory now: its own, or the renderer's copy.
    bool decoded() const { return decodedBytes_ > 0; }
    // Its own copy of them.
    bool hasOwnPixels() const { return pixelsLoaded_ && !pixels_.empty(); }

    // Bumps the generation for a change of the texels x0..x1, y0..y1 (ends
    // excluded, row 0 at the top). changedSince() gives the box of what
    // changed after generation `gen`; false when not known (the picture was
    // dropped and decoded again since).
    void noteChanged(int x0, int y0, int x1, int y1);
    bool changedSince(unsigned gen, int box[4]) const;

    // Slot for the renderer's own handle (GL texture name, ...).
    unsigned rendererHandle = 0;
    unsigned rendererGeneration = ~0u;

private:
    friend class TextureCache;
    void drop();
    void release();  // the decoded pixels and the renderer's copy go, uncounted as a drop
    const std::vector<uint8_t>& load();
    bool mayLetGo() const;  // a picture file's own pixels the renderer holds too, not drawn on the CPU lately
    void letGo();           // its own pixels go; what they count stays, for the renderer's copy
    void awaitLetGo();      // listed for endFrame to let its own pixels go once the CPU use is old
    bool cpuUseIsOld() const;
    struct Change {
        unsigned from, to;  // the generations before and after
        int box[4];
        uint64_t frame;  // the frame count when noted
    };
    std::vector<Change> changes_;  // the last ones, oldest first
    std::vector<uint8_t> pixels_;
    std::vector<RowSpan> spans_;
    const uint8_t* spansOf_ = nullptr;  // the pixels spans_ was found in
    bool pixelsLoaded_ = false;
    size_t decodedBytes_ = 0;  // what this picture file's pixels count against the budget
    uint64_t lastUse_ = 0;     // the cache's frame count at the latest use
    uint64_t lastCpuUse_ = 0;  // ... and at the latest use on the CPU (0: none)
    bool awaitingLetGo_ = false;  // listed to let its own pixels go once the CPU use is old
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
    // Pictures not drawn for kIdleFrames (a screen left behind) are kept
    // only while all decoded pictures stay within kIdleBudget: the screen
    // just left comes back at once, older ones cost no memory.
    static constexpr uint64_t kIdleFrames = 600;
    static constexpr size_t kIdleBudget = 16u * 1024 * 1024;
    // A picture drawn on the CPU (into a painting, a saved picture) within
    // this many frames keeps its own pixels beside the renderer's copy.
    static constexpr uint64_t kCpuUseFrames = 120;

    // Never null: a missing file yields an invalid texture of size 0 and one log line.
    static Texture* get(const std::string& name);
    // Decodes PNG bytes into premultiplied RGBA; false if they are not a
    // picture or one larger than pictureFits allows (checked from the header,
    // before anything is allocated). `asIs`: the bytes as the file holds
    // them (no premultiplying).
    static bool decode(const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                       bool asIs = false);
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
    // through the bounded picture read (safe on any thread); a 2x file is
    // taken only if it passes pictureFits. No bytes if the 1x file cannot be
    // read (`why` says why).
    static PictureFile choosePictureFile(const std::string& name, std::string* why = nullptr);
    // The bytes of the file a picture's pixels come from.
    static std::optional<std::vector<unsigned char>> readPicture(const Texture& t);

    // End of a frame: drops pictures not used in it while the decoded ones
    // exceed `budget`, and pictures idle for kIdleFrames while they exceed
    // `idleBudget` (tests pass smaller ones), and lets the own pixels of the
    // renderer's pictures go once their CPU use is old.
    static void endFrame(size_t budget = kDecodedBudget, size_t idleBudget = kIdleBudget);
    struct Stats {
        size_t decodedBytes = 0;   // picture file pixels in memory now
        size_t peakBytes = 0;      // most ever at the end of a frame
        unsigned long long decodes = 0, drops = 0;
        unsigned long long letGo = 0;  // own copies let go for the renderer's
    };
    static Stats stats();
};

}  // namespace engine
