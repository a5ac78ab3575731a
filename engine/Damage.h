// The part of the window a frame changes, so that only it is drawn again
// and shown. Two frames are compared as draw lists (engine/DrawList.h): the
// quads of the old frame and of the new one are matched in order, and the
// pixels that the unmatched ones may touch, in either frame, are the damage.
// A pixel touched only by matched quads sees the same quads in the same
// order, so it keeps its colour; drawing the damage again over the last
// frame therefore gives exactly the new frame.
//
// The damage is kept to a few rectangles (overlapping ones are merged, and
// the closest pair while there are too many); past a share of the window it
// is the whole window, which one pass draws more cheaply.
#pragma once

#include <vector>

#include "engine/DrawList.h"

namespace engine {

// Whole pixels x0 <= x < x1, y0 <= y < y1, y up (row 0 at the bottom, as GL counts).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect united(const PixelRect& o) const;
    PixelRect intersected(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

class Damage {
public:
    static constexpr size_t kMaxRects = 4;
    // Past this share of the window the whole window is drawn.
    static constexpr double kWholeShare = 0.6;

    Damage() = default;
    Damage(int width, int height) : width_(width), height_(height) {}
    static Damage whole(int width, int height);

    void add(PixelRect r);
    void add(const Damage& d);
    bool isWhole() const { return whole_; }
    bool isEmpty() const { return !whole_ && rects_.empty(); }
    // Disjoint rectangles within the window: the whole window when whole.
    std::vector<PixelRect> rects() const;
    long long area() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void setWhole();
    int width_ = 0, height_ = 0;
    bool whole_ = false;
    std::vector<PixelRect> rects_;
};

// What differs between two frames drawn at width x height pixels (both lists in those pixels).
Damage frameDamage(const DrawList& before, const DrawList& after, int width, int height);

// The pixels a quad of `list` may touch, within its clip (may be empty).
PixelRect quadBounds(const DrawQuad& q, const DrawList& list);

// The quads of `list` that may touch `area`, in order, with the list's clips.
void quadsTouching(const DrawList& list, const PixelRect& area, DrawList& out);

// The damage of the last frames drawn, for a window whose buffer comes back
// some frames old (buffer age): it lacks the damage of every frame since.
class DamageHistory {
public:
    static constexpr int kFrames = 4;
    void clear() { frames_.clear(); }
    // After a frame is drawn: what it changed.
    void push(const Damage& d);
    // What to draw into a buffer `age` frames old (1: it holds the last
    // frame) for it to show the frame whose own damage is `current`; 0 or
    // older than known: the whole window.
    Damage forBufferAge(int age, const Damage& current) const;

private:
    std::vector<Damage> frames_;  // newest last
};

}  // namespace engine
