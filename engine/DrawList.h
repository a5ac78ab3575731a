// What a frame (or a render target's pass) draws, as a flat list of
// textured, tinted quads in drawing order. The scene graph is walked once
// here; the GL renderer batches the list into draw calls and the software
// canvas (engine/Canvas.h) rasterises the same list, so both draw alike.
//
// Walk order: a node's children with negative z first, then the node,
// then its other children (getChildren() is already in drawing order).
// Invisible nodes hide their subtree. Opacity reaches children only from a
// parent with cascading opacity on. A ScrollView with clipping on clips its
// subtree to its rectangle.
//
// The window's frame leaves out what cannot be seen: quads wholly outside
// the window or their clip rectangle, invisible or fully transparent ones,
// and pictures wholly covered by an opaque picture above them (a picture
// partly covered across its whole width or height is clipped to the part
// left showing, when that saves much). What is drawn is pixel for pixel what
// the whole list would draw. A frame is then compared with the last one as a
// list: equal lists show the same picture, so an unchanged frame need not be
// drawn at all.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
struct Texture;

struct DrawQuad {
    Texture* texture = nullptr;  // valid, pixels loaded
    // Corners in the target space (units, y up): bottom-left, bottom-right, top-left, top-right.
    Vec2 pos[4];
    // Texture coordinates of the same corners; (0, 0) is the picture's top-left texel corner.
    Vec2 uv[4];
    // Tint times opacity, premultiplied (r, g, b already multiplied by a).
    Color4B color;
    BlendFunc blend;
    int clip = -1;  // index into DrawList::clips, -1: unclipped
    // The picture's identity and pixel generation when the quad was made.
    uint64_t textureSerial = 0;
    unsigned textureGeneration = 0;
    // Replaces what lies under it: an opaque picture at full opacity drawn
    // over the target (so it needs no blending).
    bool opaque = false;
};

struct DrawList {
    std::vector<DrawQuad> quads;
    std::vector<Rect> clips;  // axis-aligned, in the target space
    // What collectFrame left out or cut down.
    unsigned culledOutside = 0;  // wholly outside the window or their clip
    unsigned culledHidden = 0;   // wholly under opaque pictures
    unsigned trimmed = 0;        // clipped to the part not covered
    // While collectFrame walks with culling on: the window in the target space.
    bool cullOutside = false;
    Rect window;
    void clear() {
        quads.clear();
        clips.clear();
        culledOutside = culledHidden = trimmed = 0;
        cullOutside = false;
    }
};

// True when both lists draw the same picture (the same quads of the same
// pixels in the same places and clips).
bool sameFrame(const DrawList& a, const DrawList& b);

// Appends `node` and its subtree; `parentToTarget` maps the node's parent
// space into the target space (identity: the node's own transform relative
// to the target's lower-left corner, as render targets draw).
void collectNode(const Node* node, const Affine& parentToTarget, DrawList& out);

// The frame the director shows: the running scene, and during a fade the
// outgoing scene first fading to the transition colour, then the new scene
// appearing from it. `designToTarget` maps design units into the target
// (identity: the list stays in design units); culling takes one target unit
// for one pixel. With `cull` off every quad of the scene is kept.
void collectFrame(DrawList& out, const Affine& designToTarget = Affine{}, bool cull = true);

// The pixels a quadrilateral of the target space (corners in any order) may
// touch on either rasteriser, within `clip` when given: {x0, y0, x1, y1},
// ends excluded, y up; empty when x0 >= x1 or y0 >= y1.
void pixelsTouched(const Vec2 (&corners)[4], const Rect* clip, int out[4]);

// Area of the quad inside `bounds` (same space as the quad's corners): what
// a frame costs in filled pixels once scaled to the drawable.
float coveredArea(const DrawQuad& q, const Rect& bounds);

// A 2 x 2 opaque white picture (full-screen fades, solid rectangles).
Texture* whiteTexture();

// Textures the engine makes itself (render targets, label glyphs) report
// here when they go, so a renderer can free what it uploaded for them.
using TextureReleaseHook = std::function<void(Texture&)>;
void setTextureReleaseHook(TextureReleaseHook hook);
void notifyTextureReleased(Texture& t);

// Tells the renderer a texture's pixels changed (bumps its generation):
// all of them, or the texels x0..x1, y0..y1 (ends excluded, row 0 at the top).
void markTextureChanged(Texture& t);
void markTextureChanged(Texture& t, int x0, int y0, int x1, int y1);

}  // namespace engine
