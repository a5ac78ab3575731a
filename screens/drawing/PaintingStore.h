// The colouring page's paintings, kept between visits and between runs: one
// file per picture ("Painting_3.png") in the writable directory, holding the
// painting's own pixels exactly, so that it comes back bit for bit. Writing
// happens on the background worker; until a write is done the painting is
// also held here, so a page opened again at once finds the newest one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace playroom::drawing {

class PaintingStore {
public:
    // The painting kept for `picture`, premultiplied RGBA of width x height
    // (row 0 at the top), carried over from a surface of the same shape and
    // another density (a window with more or fewer pixels); empty when there
    // is none, it was cleared, or its shape does not fit (logged).
    static std::vector<uint8_t> load(int picture, int width, int height);
    // Keeps these pixels for `picture`; a painting with no paint on it is forgotten instead.
    static void keep(int picture, std::vector<uint8_t> pixels, int width, int height);
    // The page is blank next time.
    static void forget(int picture);
    static std::string fileName(int picture);
    // Drops what is held in memory (tests: as after a restart).
    static void dropMemoryForTests();
};

}  // namespace playroom::drawing
