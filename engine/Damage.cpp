/*
 * Works out which pixels of a window must be redrawn by comparing the draw lists of two frames.
 * frameDamage pairs up their quads and adds the bounds of those that differ, or just the altered
 * part where only a picture's texels changed. Damage gathers these as disjoint rectangles and
 * gives up in favour of the whole window when they are too large a share of it. DamageHistory adds
 * the damage of earlier frames for a buffer that missed them, and quadsTouching selects the quads
 * to draw again.
 */
#include "engine/Damage.h"

#include <algorithm>
#include <cmath>

#include "engine/Texture.h"

namespace engine {

PixelRect PixelRect::united(const PixelRect& o) const {
    // An empty rectangle is left out, since its coordinates would otherwise stretch the box
    // towards wherever it happens to lie.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    // Rectangles that do not meet give crossed ends, as 0..4 and 6..9 give 6..4, so test the
    // result with empty() before using it.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Damage Damage::whole(int width, int height) {
    Damage d(width, height);
    d.setWhole();
    return d;
}

void Damage::setWhole() {
    whole_ = true;
    rects_.clear();
}

void Damage::add(PixelRect r) {
    r = r.intersected({0, 0, width_, height_});
    if (whole_ || r.empty()) return;
    // Overlapping rectangles become one, so no pixel is drawn twice.
    for (size_t i = 0; i < rects_.size();) {
        if (rects_[i].overlaps(r)) {
            r = r.united(rects_[i]);
            rects_.erase(rects_.begin() + static_cast<long>(i));
            // The box has grown and may now overlap rectangles already passed, so the scan starts
            // over.
            i = 0;
        } else {
            ++i;
        }
    }
    rects_.push_back(r);
    if (rects_.size() > kMaxRects) {
        // The pair whose box adds the least area beside theirs.
        size_t bi = 0, bj = 1;
        // Stored rectangles never overlap, so the extra area cannot be negative and -1 can mean
        // that no pair has been tried.
        long long best = -1;
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                // Two 10 by 10 squares in a row with a gap of 10 have a 30 by 10 box: 300 - 200 =
                // 100 extra pixels.
                long long extra = rects_[i].united(rects_[j]).area() - rects_[i].area() - rects_[j].area();
                if (best < 0 || extra < best) best = extra, bi = i, bj = j;
            }
        PixelRect merged = rects_[bi].united(rects_[bj]);
        // bj is the larger index, so erasing it first leaves bi pointing at the right rectangle.
        rects_.erase(rects_.begin() + static_cast<long>(bj));
        rects_.erase(rects_.begin() + static_cast<long>(bi));
        // The merged box may overlap others and so goes through add again. The recursion ends
        // because each round removes two rectangles before adding one.
        add(merged);
        return;
    }
    if (static_cast<double>(area()) > kWholeShare * static_cast<double>(width_) * static_cast<double>(height_))
        setWhole();
}

void Damage::add(const Damage& d) {
    if (d.whole_) setWhole();
    for (const PixelRect& r : d.rects_) add(r);
}

std::vector<PixelRect> Damage::rects() const {
    if (whole_) return {PixelRect{0, 0, width_, height_}};
    return rects_;
}

long long Damage::area() const {
    if (whole_) return static_cast<long long>(width_) * height_;
    long long a = 0;
    for (const PixelRect& r : rects_) a += r.area();
    return a;
}

namespace {

const Rect* clipOf(const DrawQuad& q, const DrawList& list) {
    return q.clip >= 0 ? &list.clips[static_cast<size_t>(q.clip)] : nullptr;
}

bool sameClip(const DrawQuad& x, const DrawList& a, const DrawQuad& y, const DrawList& b) {
    // Clips are compared by value, as the same clip may have another index in the other list.
    // Without a clip on both sides, the quads match only if neither has one.
    const Rect *cx = clipOf(x, a), *cy = clipOf(y, b);
    if (!cx || !cy) return cx == cy;
    return cx->origin == cy->origin && cx->size.width == cy->size.width && cx->size.height == cy->size.height;
}

// Draws the same pixels in the same places, the picture's generation aside.
bool sameButGeneration(const DrawQuad& x, const DrawList& a, const DrawQuad& y, const DrawList& b) {
    if (x.texture != y.texture || x.textureSerial != y.textureSerial || x.opaque != y.opaque || !(x.color == y.color) ||
        !(x.blend == y.blend) || !sameClip(x, a, y, b))
        return false;
    for (int c = 0; c < 4; ++c)
        if (!(x.pos[c] == y.pos[c]) || !(x.uv[c] == y.uv[c])) return false;
    return true;
}

bool same(const DrawQuad& x, const DrawList& a, const DrawQuad& y, const DrawList& b) {
    return x.textureGeneration == y.textureGeneration && sameButGeneration(x, a, y, b);
}

// The pixels of `q` that a change of its picture's texels `box` (row 0 at
// the top) may alter: the texels a bilinear sample reads lie within one of
// the sample point, so the box grown by one texel is mapped onto the window.
PixelRect changedPart(const DrawQuad& q, const DrawList& list, const int box[4]) {
    const PixelRect all = quadBounds(q, list);
    const Vec2 du = q.uv[1] - q.uv[0], dv = q.uv[2] - q.uv[0];
    const float det = du.x * dv.y - du.y * dv.x;
    const auto tw = static_cast<float>(q.texture->texelWidth()), th = static_cast<float>(q.texture->texelHeight());
    // When all corners sample along one line, or the picture has no size, texels cannot be mapped
    // back to places, so the whole quad counts as changed.
    if (std::fabs(det) < 1e-12f || tw <= 0 || th <= 0) return all;
    const Vec2 ex = q.pos[1] - q.pos[0], ey = q.pos[2] - q.pos[0];
    auto place = [&](float tx, float ty) {
        const Vec2 d{tx / tw - q.uv[0].x, ty / th - q.uv[0].y};
        // Solves the quad's texture mapping backwards for s and t, then follows its edges to a
        // window position. For an unscaled 64-texel picture at x = 100, changed texels 10 to 12
        // grow to 9 to 13 and land at 109 to 113.
        const float s = (d.x * dv.y - d.y * dv.x) / det, t = (du.x * d.y - du.y * d.x) / det;
        return Vec2{q.pos[0].x + ex.x * s + ey.x * t, q.pos[0].y + ex.y * s + ey.y * t};
    };
    const auto x0 = static_cast<float>(box[0] - 1), y0 = static_cast<float>(box[1] - 1);
    const auto x1 = static_cast<float>(box[2] + 1), y1 = static_cast<float>(box[3] + 1);
    const Vec2 corners[4] = {place(x0, y0), place(x1, y0), place(x0, y1), place(x1, y1)};
    int b[4];
    pixelsTouched(corners, clipOf(q, list), b);
    return PixelRect{b[0], b[1], b[2], b[3]}.intersected(all);
}

// Adds what a pair of quads in the same place of both frames changed (they differ).
void addChanged(const DrawQuad& x, const DrawList& a, const DrawQuad& y, const DrawList& b, Damage& out) {
    int box[4];
    // The changed box is usable only if the picture is still at the generation the newer list
    // recorded; otherwise it would describe a different state. An empty box adds no damage at all.
    if (sameButGeneration(x, a, y, b) && y.texture->generation == y.textureGeneration &&
        y.texture->changedSince(x.textureGeneration, box)) {
        if (box[0] < box[2] && box[1] < box[3]) out.add(changedPart(y, b, box));
        return;
    }
    // Both places are needed: the old one to uncover what lay beneath, the new one to show the
    // quad.
    out.add(quadBounds(x, a));
    out.add(quadBounds(y, b));
}

}  // namespace

PixelRect quadBounds(const DrawQuad& q, const DrawList& list) {
    int b[4];
    pixelsTouched(q.pos, clipOf(q, list), b);
    return {b[0], b[1], b[2], b[3]};
}

void quadsTouching(const DrawList& list, const PixelRect& area, DrawList& out) {
    out.clear();
    // All clips are copied, even unused ones, so the clip indices inside the copied quads stay
    // valid. The quads keep their order, on which blending depends.
    out.clips = list.clips;
    for (const DrawQuad& q : list.quads)
        if (quadBounds(q, list).overlaps(area)) out.quads.push_back(q);
}

Damage frameDamage(const DrawList& before, const DrawList& after, int width, int height) {
    Damage d(width, height);
    const auto& a = before.quads;
    const auto& b = after.quads;
    // The common start and end, then the middle matched greedily in order
    // (a quad found again a little further on in the other frame).
    size_t start = 0, endA = a.size(), endB = b.size();
    while (start < endA && start < endB && same(a[start], before, b[start], after)) ++start;
    while (endA > start && endB > start && same(a[endA - 1], before, b[endB - 1], after)) --endA, --endB;
    // Bounds the search for each unmatched quad, so two very different long lists do not cost a
    // comparison of every pair.
    constexpr size_t kLookAhead = 16;
    size_t i = start, j = start;
    while (i < endA && j < endB && !d.isWhole()) {
        if (same(a[i], before, b[j], after)) {
            ++i, ++j;
            continue;
        }
        size_t skipA = 0, skipB = 0;
        for (size_t k = 1; k <= kLookAhead && i + k < endA && !skipA; ++k)
            if (same(a[i + k], before, b[j], after)) skipA = k;
        for (size_t k = 1; k <= kLookAhead && j + k < endB && !skipB; ++k)
            if (same(a[i], before, b[j + k], after)) skipB = k;
        // The shorter skip wins. For P Q R before and Q S R after, R matches at the end, P is
        // skipped as removed, Q matches, and S is left for the last loop as new.
        if (skipA && (!skipB || skipA <= skipB)) {
            for (; skipA > 0; --skipA, ++i) d.add(quadBounds(a[i], before));
        } else if (skipB) {
            for (; skipB > 0; --skipB, ++j) d.add(quadBounds(b[j], after));
        } else {
            addChanged(a[i], before, b[j], after, d);
            ++i, ++j;
        }
    }
    for (; i < endA && !d.isWhole(); ++i) d.add(quadBounds(a[i], before));
    for (; j < endB && !d.isWhole(); ++j) d.add(quadBounds(b[j], after));
    return d;
}

void DamageHistory::push(const Damage& d) {
    frames_.push_back(d);
    // The newest frame is at the back, so the oldest is the one dropped.
    if (frames_.size() > static_cast<size_t>(kFrames)) frames_.erase(frames_.begin());
}

Damage DamageHistory::forBufferAge(int age, const Damage& current) const {
    // Age 1 means the buffer holds the previous frame and needs only current; age 3 also needs the
    // two latest pushed frames. An age of 0 or less, or one reaching past the history, forces a
    // full redraw. current must not have been pushed yet, or it would take the place of an older
    // frame.
    if (age <= 0 || static_cast<size_t>(age - 1) > frames_.size())
        return Damage::whole(current.width(), current.height());
    Damage d = current;
    for (size_t k = 0; k + 1 < static_cast<size_t>(age); ++k) {
        const Damage& past = frames_[frames_.size() - 1 - k];
        // Damage recorded at another window size does not fit this one, so everything is redrawn.
        if (past.width() != current.width() || past.height() != current.height())
            return Damage::whole(current.width(), current.height());
        d.add(past);
    }
    return d;
}

}  // namespace engine
