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
};

struct DrawList {
    std::vector<DrawQuad> quads;
    std::vector<Rect> clips;  // axis-aligned, in the target space
    void clear() {
        quads.clear();
        clips.clear();
    }
};

// Appends `node` and its subtree; `parentToTarget` maps the node's parent
// space into the target space (identity: the node's own transform relative
// to the target's lower-left corner, as render targets draw).
void collectNode(const Node* node, const Affine& parentToTarget, DrawList& out);

// The frame the director shows: the running scene, and during a fade the
// outgoing scene first fading to the transition colour, then the new scene
// appearing from it. `designToTarget` maps design units into the target
// (identity: the list stays in design units).
void collectFrame(DrawList& out, const Affine& designToTarget = Affine{});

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

// Tells the renderer a texture's pixels changed (bumps its generation).
void markTextureChanged(Texture& t);

}  // namespace engine
