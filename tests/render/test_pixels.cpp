// Pixel tests of drawing, run on both backends: the software canvas that
// render targets use, and the GL ES 2 renderer on Mesa's offscreen context.
// Both must give the same pixels for the same scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "tests/render/RenderTest.h"
#include "tests/support/Playroom.h"

using namespace engine;
using rendertest::Backend;
using rendertest::Picture;

namespace {

// Each TEST_P below runs once for every backend listed in the instantiation at the end, with
// GetParam() telling which one.
class Pixels : public EngineTest, public ::testing::WithParamInterface<Backend> {
protected:
    // The default clear colour is fully transparent, so a pixel nothing was drawn on reads as four
    // zeros.
    Picture draw(Node* root, int w, int h, Color4B clear = {0, 0, 0, 0}) {
        return rendertest::render(GetParam(), root, w, h, clear);
    }
};

// The pixel at (x, y) is within `tol` of `want` on every channel.
::testing::AssertionResult pixelNear(const Picture& pic, int x, int y, Color4B want, int tol) {
    Color4B got = pic.at(x, y);
    if (rendertest::distance(got, want) <= tol) return ::testing::AssertionSuccess();
    // The channels are cast to int because a stream would print 8-bit values as characters.
    return ::testing::AssertionFailure() << "at (" << x << "," << y << ") got " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b) << "," << int(got.a) << " want " << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b) << "," << int(want.a);
}

// The position is the sprite's centre, as the default anchor is its middle: an 8 x 8 texture at
// (8, 8) covers 4..12 on both axes.
Sprite* spriteAt(Texture* t, float x, float y) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(x, y);
    return s;
}

TEST_P(Pixels, TintMultipliesThePicturesColours) {
    struct Case {
        Color4B texel;  // straight
        Color3B tint;
        Color4B want;   // premultiplied
    } cases[] = {
        {{200, 100, 50, 255}, {128, 255, 64}, {100, 100, 13, 255}},
        {{255, 255, 255, 255}, {34, 156, 48}, {34, 156, 48, 255}},    // white takes the exact pencil colour
        {{200, 100, 50, 128}, {128, 255, 64}, {50, 50, 6, 128}},       // half transparent: tint keeps alpha
        {{255, 255, 255, 255}, {255, 255, 255}, {255, 255, 255, 255}},
    };
    // Each channel is texel * tint / 255, then scaled by alpha. In the first case 200 * 128 / 255
    // is 100 and 50 * 64 / 255 is 12.5, stored as 13. In the third the same values are multiplied
    // by 128 / 255 again, giving 50, 50 and 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tint " << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b));
        Sprite* s = spriteAt(rendertest::solidTexture(8, 8, c.texel), 8, 8);
        s->setColor(c.tint);
        Picture p = draw(s, 16, 16);
        // The tolerance of 2 allows for the backends rounding differently. The corner pixel lies
        // outside the sprite's 4..12 box, so there it must be exactly empty.
        EXPECT_TRUE(pixelNear(p, 8, 8, c.want, 2));
        EXPECT_TRUE(pixelNear(p, 1, 1, (Color4B{0, 0, 0, 0}), 0));
    }
}

TEST_P(Pixels, OpacityBlendsOverWhatIsBelow) {
    Node* root = Node::create();
    root->addChild(spriteAt(rendertest::solidTexture(16, 16, {255, 255, 255, 255}), 8, 8));
    Sprite* red = spriteAt(rendertest::solidTexture(8, 8, {255, 0, 0, 255}), 8, 8);
    red->setOpacity(128);
    root->addChild(red);
    Picture p = draw(root, 16, 16);
    // Red at 128 / 255 covers about half of the white: red stays 255, green and blue keep 255 *
    // 127 / 255 = 127, and alpha stays full because the white below was opaque.
    EXPECT_TRUE(pixelNear(p, 8, 8, (Color4B{255, 127, 127, 255}), 2));
    EXPECT_TRUE(pixelNear(p, 1, 1, (Color4B{255, 255, 255, 255}), 0));

    // Over nothing the result is the faded colour itself (premultiplied).
    Sprite* alone = spriteAt(rendertest::solidTexture(8, 8, {255, 0, 0, 255}), 8, 8);
    alone->setOpacity(64);
    Picture q = draw(alone, 16, 16);
    EXPECT_TRUE(pixelNear(q, 8, 8, (Color4B{64, 0, 0, 64}), 2));
}

TEST_P(Pixels, OpacityReachesChildrenOnlyWithCascading) {
    Texture* t = rendertest::solidTexture(4, 4, {0, 0, 255, 255});
    for (bool cascade : {false, true}) {
        SCOPED_TRACE(cascade ? "cascading" : "not cascading");
        Node* parent = Node::create();
        parent->setOpacity(128);
        parent->setCascadeOpacityEnabled(cascade);
        // The parent is a plain Node without a picture, so the pixel read below comes from the
        // child alone.
        parent->addChild(spriteAt(t, 8, 8));
        Picture p = draw(parent, 16, 16);
        // With cascading the child takes on the parent's 128, which scales blue and alpha alike
        // because the result is premultiplied. Without it the child stays opaque.
        EXPECT_TRUE(pixelNear(p, 8, 8, cascade ? Color4B{0, 0, 128, 128} : Color4B{0, 0, 255, 255}, 2));
    }
}

// A brush: opaque disc of radius 5, soft to radius 7, clear outside.
Texture* brush() {
    // The static makes the texture once, on the first call, and later calls share it. Adding 0.5
    // measures from the middle of a texel to the disc's centre at (8, 8), which falls between
    // texels.
    static Texture* t = rendertest::makeTexture(16, 16, [](int x, int y) {
        float d = std::hypot(static_cast<float>(x) + 0.5f - 8, static_cast<float>(y) + 0.5f - 8);
        // Alpha falls in a straight line across the rim: at distance 6 it is (7 - 6) / 2 = 0.5.
        float a = d <= 5 ? 1.f : d >= 7 ? 0.f : (7 - d) / 2;
        return Color4B{255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))};
    });
    return t;
}

TEST_P(Pixels, EraseBlendClearsAlphaUnderAnOpaqueBrush) {
    Node* root = Node::create();
    root->addChild(spriteAt(rendertest::solidTexture(32, 32, {0, 0, 255, 255}), 16, 16));
    Sprite* dab = spriteAt(brush(), 16, 16);
    // Erasing scales what is already there by one minus the brush's alpha and adds nothing of its
    // own.
    dab->setBlendFunc(BlendFunc::erase());
    dab->setColor({186, 0, 120});  // the tint does not matter: erasing takes only the brush's alpha
    root->addChild(dab);
    Picture p = draw(root, 32, 32);
    EXPECT_TRUE(pixelNear(p, 16, 16, (Color4B{0, 0, 0, 0}), 0));
    // This pixel's middle is about 3.5 from the brush's centre, still inside the opaque radius of
    // 5.
    EXPECT_TRUE(pixelNear(p, 19, 16, (Color4B{0, 0, 0, 0}), 0));
    EXPECT_TRUE(pixelNear(p, 2, 2, (Color4B{0, 0, 255, 255}), 0));   // outside the brush: untouched
    EXPECT_TRUE(pixelNear(p, 16, 28, (Color4B{0, 0, 255, 255}), 0));
    // The pixel's middle is about 6.52 from the centre, so the brush's alpha there is about 0.24
    // and some 194 of the 255 should remain. The wide limits only ask for a partial erase.
    Color4B edge = p.at(22, 16);  // on the soft rim: partly erased, still premultiplied
    EXPECT_GT(edge.a, 20);
    EXPECT_LT(edge.a, 235);
    // Blue and alpha both started at 255 and are scaled by the same factor, so they may differ by
    // rounding only.
    EXPECT_LE(std::abs(edge.b - edge.a), 1);
}

TEST_P(Pixels, ChildrenWithNegativeZDrawBeforeTheirParent) {
    // A 10 x 10 sprite centred on (10, 10) has its lower left corner at (5, 5). Its children are
    // placed from that corner, so the red one's centre ends up at (15, 15).
    Sprite* parent = spriteAt(rendertest::solidTexture(10, 10, {0, 0, 255, 255}), 10, 10);
    Sprite* under = spriteAt(rendertest::solidTexture(10, 10, {255, 0, 0, 255}), 10, 10);  // parent space
    Sprite* over = spriteAt(rendertest::solidTexture(4, 4, {0, 255, 0, 255}), 7, 7);
    // The green child is added first although it has the higher z, so the order of adding cannot
    // produce the expected picture by itself.
    parent->addChild(over, 1);
    parent->addChild(under, -1);
    Picture p = draw(parent, 24, 24);
    // The parent's box is 5..15; its children's 10..20 (red, under it) and 10..14 (green, over it).
    EXPECT_TRUE(pixelNear(p, 12, 12, (Color4B{0, 255, 0, 255}), 0));
    // The green box ends at 14, so its last pixel is 13 and this one shows what lies beneath it.
    EXPECT_TRUE(pixelNear(p, 14, 14, (Color4B{0, 0, 255, 255}), 0));  // parent over the red child
    EXPECT_TRUE(pixelNear(p, 18, 18, (Color4B{255, 0, 0, 255}), 0));
    EXPECT_TRUE(pixelNear(p, 6, 6, (Color4B{0, 0, 255, 255}), 0));

    // Equal z: the order of adding decides.
    Node* root = Node::create();
    root->addChild(spriteAt(rendertest::solidTexture(6, 6, {255, 0, 0, 255}), 8, 8));
    root->addChild(spriteAt(rendertest::solidTexture(6, 6, {0, 255, 0, 255}), 10, 10));
    Picture q = draw(root, 16, 16);
    // The boxes are 5..11 and 7..13, so this pixel is in both and shows the sprite added last.
    EXPECT_TRUE(pixelNear(q, 9, 9, (Color4B{0, 255, 0, 255}), 0));
}

TEST_P(Pixels, RotatedAnchoredSpriteLandsWhereItsBoundingBoxSays) {
    struct Case {
        Vec2 anchor;
        float rotation, sx, sy;
        bool flipX;
    } cases[] = {
        {{0.5f, 0.5f}, 0, 1, 1, false},
        {{0.25f, 0.75f}, 30, 1.5f, 1, false},
        {{0, 0}, 90, 1, 2, false},
        {{1, 0.2f}, -135, 0.8f, 1.2f, false},
        {{0.5f, 0.5f}, 15, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " rotation " << c.rotation);
        // Sides of different length and four different quadrants make a swapped axis, a wrong turn
        // or a mirrored picture show up.
        Sprite* s = spriteAt(rendertest::quadrantTexture(40, 20), 64, 64);
        s->setAnchorPoint(c.anchor);
        s->setRotation(c.rotation);
        s->setScale(c.sx, c.sy);
        s->setFlippedX(c.flipX);
        Picture p = draw(s, 128, 128);
        Rect want = s->getBoundingBox(), got = p.inkBounds();
        // Ink covers whole pixels while the box has fractional edges, so each side may be off by
        // one pixel; the last hundredth is for float error.
        EXPECT_NEAR(got.minX(), want.minX(), 1.01);
        EXPECT_NEAR(got.maxX(), want.maxX(), 1.01);
        EXPECT_NEAR(got.minY(), want.minY(), 1.01);
        EXPECT_NEAR(got.maxY(), want.maxY(), 1.01);
        // And it is not mirrored: each quadrant's middle shows that quadrant's colour.
        Affine m = s->getNodeToParentTransform();
        // Local y points up: red is the upper left quadrant, green the upper right, blue the lower
        // left and yellow the lower right.
        struct Quad {
            Vec2 local;
            Color4B colour;
        } quads[] = {{{10, 15}, {255, 0, 0, 255}}, {{30, 15}, {0, 255, 0, 255}},
                     {{10, 5}, {0, 0, 255, 255}}, {{30, 5}, {255, 255, 0, 255}}};
        for (const Quad& q : quads) {
            // Flipping mirrors the picture inside its box and is not part of the node's transform.
            // Red, at x = 10 in the texture, must therefore be looked for at 40 - 10 = 30.
            Vec2 local = c.flipX ? Vec2{40 - q.local.x, q.local.y} : q.local;
            Vec2 at = m.apply(local);
            // floor picks the pixel that contains the point. The tolerance leaves room for
            // filtering of the turned picture.
            EXPECT_TRUE(pixelNear(p, static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)), q.colour, 8));
        }
    }
}

TEST_P(Pixels, ClippingScrollViewDrawsOnlyInsideItsRectangle) {
    ScrollView* view = ScrollView::create();
    view->setContentSize({20, 20});
    view->setPosition(10, 10);
    view->setClippingEnabled(true);
    // An inner container as large as the view leaves nothing to scroll, so the child's position
    // maps straight to the picture.
    view->setInnerContainerSize({20, 20});
    // Centred at (10, 10) inside a view that starts at (10, 10), the sprite spans 0..40 in the
    // picture and sticks out on all four sides of the 10..30 clip.
    Sprite* big = spriteAt(rendertest::solidTexture(40, 40, {255, 0, 0, 255}), 10, 10);
    view->addChild(big);
    Picture p = draw(view, 48, 48);
    EXPECT_TRUE(pixelNear(p, 15, 15, (Color4B{255, 0, 0, 255}), 0));
    EXPECT_TRUE(pixelNear(p, 29, 29, (Color4B{255, 0, 0, 255}), 0));
    EXPECT_TRUE(pixelNear(p, 31, 15, (Color4B{0, 0, 0, 0}), 0));
    EXPECT_TRUE(pixelNear(p, 5, 5, (Color4B{0, 0, 0, 0}), 0));
    Rect ink = p.inkBounds();
    EXPECT_EQ(ink.minX(), 10);
    EXPECT_EQ(ink.maxX(), 30);

    // The same tree drawn again without clipping shows that (5, 5) was empty because of the clip
    // and not for want of a sprite.
    view->setClippingEnabled(false);
    EXPECT_TRUE(pixelNear(draw(view, 48, 48), 5, 5, (Color4B{255, 0, 0, 255}), 0));
}

TEST_P(Pixels, LabelsDrawWithinTheirMeasuredSizeAndAnOutlineWidensThem) {
    auto make = [](int outline, bool bold) {
        Label* l = Label::createWithTTF(" Apple", "MyFont_1.TTF", 48);
        l->setTextColor({254, 33, 134, 255});
        if (outline) l->enableOutline({43, 45, 66, 255}, outline);
        if (bold) l->enableBold();
        // Anchored at its lower left corner and placed at (2, 2), each label's box starts at 2
        // whatever its width.
        l->setAnchorPoint({0, 0});
        l->setPosition(2, 2);
        return l;
    };
    Label* plain = make(0, false);
    ASSERT_GT(plain->getContentSize().width, 0) << "the font did not load";
    Label* outlined = make(4, false);
    Label* bold = make(0, true);
    // An outline of 4 widens the box on the left and on the right, so by 8 in all.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 8);
    EXPECT_FLOAT_EQ(bold->getContentSize().width, plain->getContentSize().width + 2);

    Picture pp = draw(plain, 320, 96), po = draw(outlined, 320, 96), pb = draw(bold, 320, 96);
    Rect ip = pp.inkBounds(10), io = po.inkBounds(10), ib = pb.inkBounds(10);
    ASSERT_GT(ip.size.width, 40) << "the text was not drawn";
    // The leading space is kept: the ink starts well right of the label's edge.
    EXPECT_GT(ip.minX() - 2, 6);
    // Drawn inside the measured box.
    for (auto [ink, label] : {std::pair{ip, plain}, std::pair{io, outlined}, std::pair{ib, bold}}) {
        Rect box = label->getBoundingBox();
        EXPECT_GE(ink.minX(), box.minX() - 0.01f);
        EXPECT_LE(ink.maxX(), box.maxX() + 0.01f);
        EXPECT_GE(ink.minY(), box.minY() - 0.01f);
        EXPECT_LE(ink.maxY(), box.maxY() + 0.01f);
    }
    // The outline adds about its width on every side of the ink.
    EXPECT_NEAR(io.size.width - ip.size.width, 8, 2.5);
    EXPECT_NEAR(io.size.height - ip.size.height, 8, 2.5);
    EXPECT_GT(ib.size.width, ip.size.width);
    // Fill in the text colour, the rim in the outline colour.
    auto count = [](const Picture& p, Color4B c) {
        // Only near-exact matches count, so the blended pixels along the edges of the glyphs are
        // left out.
        int n = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) n += rendertest::distance(p.at(x, y), c) <= 3;
        return n;
    };
    const Color4B pink{254, 33, 134, 255}, navy{43, 45, 66, 255};
    EXPECT_GT(count(pp, pink), 200);
    // No navy without an outline, which shows that the navy counted next comes from the outline.
    EXPECT_EQ(count(pp, navy), 0);
    EXPECT_GT(count(po, navy), 400);
    EXPECT_GT(count(po, pink), 100) << "the fill stays on top of its outline";
}

// The backend's name becomes part of the test's name, so a failure tells which one it was.
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, Pixels, ::testing::Values(Backend::Software, Backend::Gl),
                         [](const auto& param) { return std::string(rendertest::backendName(param.param)); });

}  // namespace
