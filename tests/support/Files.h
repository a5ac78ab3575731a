// Files the suites look at or make: folder listings, PNG pictures read
// back, and copies of the packaged asset folder with some files changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// The names in a folder (all but . and ..), sorted; empty if it cannot be read.
std::vector<std::string> listDir(const std::string& dir);

// An RGBA picture, row 0 at the top, colours not premultiplied.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return width > 0 && height > 0; }
    struct Px {
        int r, g, b, a;
    };
    // Pixel at design point (x, y), origin at the lower left (1 unit = 1 pixel at 1024 x 768);
    // all -1 outside the picture.
    Px at(int x, int y) const;
};
// The PNG file at `path`; not ok() if it cannot be read or decoded.
Image readPng(const std::string& path);
// Largest difference of any channel.
int colourDistance(Image::Px a, Image::Px b);

// What happens to one packaged file in a copy of the asset folder.
struct Breakage {
    // LinkTo: a symbolic link to `content`; Directory, Pipe: one of these in
    // the file's place; Sparse: a file of keepBytes that takes no disk space.
    enum class Kind { Remove, Truncate, Replace, LinkTo, Directory, Pipe, Sparse };
    std::string file;
    Kind kind = Kind::Remove;
    double keep = 0.5;         // Truncate: the share of the file kept (0..1)
    long keepBytes = -1;       // Truncate: bytes kept, when >= 0 (wins over `keep`); Sparse: the size
    std::string content;       // Replace: the new bytes; LinkTo: the target
};

// A temporary asset folder: every packaged file linked in, the changed
// ones removed, cut or replaced. Removed with the object.
class BrokenAssets {
public:
    explicit BrokenAssets(const std::vector<Breakage>& changes);
    ~BrokenAssets();
    BrokenAssets(const BrokenAssets&) = delete;
    BrokenAssets& operator=(const BrokenAssets&) = delete;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

// A real PNG of w x h transparent pixels: a few KB to a MB however large it
// declares itself (made once per size and process).
const std::string& blankPng(uint32_t w, uint32_t h);

}  // namespace testsupport
