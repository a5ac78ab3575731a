// What a frame may leave out and when it need not be drawn at all: culling
// changes no pixel (on made-up scenes and on every screen of the game, on
// both backends), opaque pictures are known when their pixels are decoded
// and draw without blending to the same pixels, and the GL renderer skips a
// frame exactly when nothing on screen changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "app/Screen.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RenderTarget.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Offscreen.h"
#include "tests/render/RenderTest.h"
#include "tests/support/Playroom.h"

using namespace engine;
using rendertest::Backend;
using rendertest::Picture;

namespace {

// Pictures written as PNG files and loaded by name, so their opacity is
// found the way a packaged picture's is.
class PictureFiles {
public:
    PictureFiles() : dir_(testsupport::tempDir()) { use(); }
    // Pictures are decoded when first drawn, from the asset folder of that moment.
    void use() const { FileUtils::setAssetDir(dir_); }
    // `f` gives the straight colour of (x, y), (0, 0) at the top left.
    std::string add(const std::string& what, int w, int h, const std::function<Color4B(int, int)>& f) {
        static int serial = 0;
        std::string name = "frame_cost_" + std::to_string(++serial) + "_" + what + ".png";
        Texture* made = rendertest::makeTexture(w, h, f);
        EXPECT_TRUE(writePremultipliedPng(dir_ + "/" + name, made->pixels().data(), w, h));
        return name;
    }
    // Opaque stripes, so a picture drawn in the wrong place shows.
    std::string opaque(int w, int h, Color4B a = {200, 40, 40, 255}, Color4B b = {40, 40, 200, 255}) {
        return add("opaque", w, h, [=](int x, int y) { return ((x / 7 + y / 5) % 2) ? a : b; });
    }
    // Opaque but for one pixel of alpha 254 in the middle.
    std::string almostOpaque(int w, int h) {
        return add("almost", w, h, [=](int x, int y) {
            return x == w / 2 && y == h / 2 ? Color4B{10, 200, 10, 254} : Color4B{10, 200, 10, 255};
        });
    }
    // A soft disc on a clear ground.
    std::string disc(int side) {
        return add("disc", side, side, [=](int x, int y) {
            float dx = static_cast<float>(x) - side / 2.f, dy = static_cast<float>(y) - side / 2.f;
            float r = std::sqrt(dx * dx + dy * dy) / (side / 2.f);
            return Color4B{250, 220, 30, static_cast<uint8_t>(r >= 1 ? 0 : 255 * (1 - r * r))};
        });
    }

private:
    std::string dir_;
};

class FrameCostTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        files = std::make_unique<PictureFiles>();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
    }
    Sprite* add(const std::string& file, Vec2 at, Node* parent = nullptr) {
        Sprite* s = Sprite::create(file);
        s->setPosition(at);
        (parent ? parent : layer)->addChild(s);
        return s;
    }
    std::unique_ptr<PictureFiles> files;
    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

Affine toPixels(int w, int h) {
    Size win = Director::getInstance()->getWinSize();
    return {static_cast<float>(w) / win.width, 0, 0, static_cast<float>(h) / win.height, 0, 0};
}

struct Collected {
    DrawList culled, whole;
};

Collected collect(int w, int h) {
    Collected c;
    collectFrame(c.culled, toPixels(w, h), true);
    collectFrame(c.whole, toPixels(w, h), false);
    return c;
}

// The culled frame draws exactly the pixels of the whole one, on both backends.
void expectSamePixels(const Collected& c, int w, int h) {
    for (Backend b : {Backend::Software, Backend::Gl}) {
        SCOPED_TRACE(rendertest::backendName(b));
        Picture culled = rendertest::drawList(b, c.culled, w, h);
        Picture whole = rendertest::drawList(b, c.whole, w, h);
        ASSERT_EQ(culled.rgba.size(), whole.rgba.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < culled.rgba.size(); ++i)
            if (culled.rgba[i] != whole.rgba[i] && differing++ == 0) first = i / 4;
        EXPECT_EQ(differing, 0u) << "first at pixel x=" << first % static_cast<size_t>(w)
                                 << " y=" << first / static_cast<size_t>(w) << " (from the top)";
    }
}

TEST_F(FrameCostTest, OpacityOfAPictureIsKnownOnceItsPixelsAreDecoded) {
    struct Case {
        const char* what;
        std::string file;
        bool opaque;
    } cases[] = {
        {"every pixel opaque", files->opaque(20, 10), true},
        {"one pixel of alpha 254", files->almostOpaque(20, 10), false},
        {"clear corners", files->disc(16), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture* t = TextureCache::get(c.file);
        EXPECT_FALSE(t->opaque) << "nothing is known before the pixels are decoded";
        ASSERT_FALSE(t->pixels().empty());
        EXPECT_EQ(t->opaque, c.opaque);
    }
    // Pictures whose pixels are written never count as opaque, whatever they hold.
    RenderTarget* rt = RenderTarget::create(8, 8);
    rt->clear(1, 1, 1, 1);
    EXPECT_FALSE(rt->getTexture()->opaque);
}

TEST_F(FrameCostTest, CullingLeavesOutWhatCannotBeSeenAndChangesNoPixel) {
    struct Case {
        const char* what;
        std::function<void(FrameCostTest&)> build;
        unsigned outside, hidden, trimmed;
    };
    const std::string bg = files->opaque(1024, 768), small = files->disc(120), box = files->opaque(200, 150);
    const std::string almost = files->almostOpaque(1024, 768);
    std::vector<Case> cases = {
        {"doubled full-screen backgrounds: the lower one and what lies on it",
         [&](FrameCostTest& t) {
             t.add(bg, {512, 384});
             t.add(small, {300, 300});
             t.add(bg, {512, 384});
             t.add(small, {600, 300});
         },
         0, 2, 0},
        {"a copy 35 units higher: only the band it leaves is drawn",
         [&](FrameCostTest& t) {
             t.add(bg, {512, 384});
             t.add(bg, {512, 419});
         },
         0, 0, 1},
        {"pictures off every edge, one half in",
         [&](FrameCostTest& t) {
             t.add(small, {-200, 300});
             t.add(small, {1300, 300});
             t.add(small, {500, -300});
             t.add(small, {500, 900});
             t.add(small, {0, 384});
         },
         4, 0, 0},
        {"a rotated opaque picture hides nothing",
         [&](FrameCostTest& t) {
             t.add(small, {400, 400});
             t.add(box, {400, 400})->setRotation(10);
         },
         0, 0, 0},
        {"a faded opaque picture, or one translucent pixel, hides nothing",
         [&](FrameCostTest& t) {
             t.add(small, {400, 400});
             t.add(box, {400, 400})->setOpacity(254);
             t.add(small, {700, 400});
             t.add(almost, {512, 384});
         },
         0, 0, 0},
        {"a tinted opaque picture still hides; an added one does not",
         [&](FrameCostTest& t) {
             t.add(small, {400, 400});
             t.add(box, {400, 400})->setColor({255, 128, 0});
             t.add(small, {700, 400});
             t.add(box, {700, 400})->setBlendFunc({BlendFactor::One, BlendFactor::One});
         },
         0, 1, 0},
        {"under a clipped scroll view only what the clip lets through is hidden",
         [&](FrameCostTest& t) {
             t.add(small, {300, 400});  // under the clipped part of the big picture: drawn
             t.add(small, {520, 400});  // under the part the clip shows: hidden
             ScrollView* sv = ScrollView::create();
             sv->setContentSize({300, 300});
             sv->setPosition(400, 250);
             sv->setClippingEnabled(true);
             sv->setInnerContainerSize({300, 300});
             t.layer->addChild(sv);
             Sprite* big = Sprite::create(t.files->opaque(600, 300));
             big->setPosition(150, 150);
             sv->addChild(big);
         },
         0, 1, 0},
        {"fractional places and scales",
         [&](FrameCostTest& t) {
             t.add(bg, {512.3f, 383.6f})->setScale(1.01f);
             t.add(small, {333.3f, 222.7f})->setScale(0.77f);
             t.add(box, {333.1f, 222.2f})->setScale(1.13f, 0.91f);
             t.add(bg, {512.6f, 420.2f});
         },
         0, 2, 1},
        {"children of an invisible node and a transparent quad",
         [&](FrameCostTest& t) {
             t.add(bg, {512, 384});
             Node* hidden = Node::create();
             hidden->setVisible(false);
             t.layer->addChild(hidden);
             t.add(small, {300, 300}, hidden);
             t.add(small, {500, 300})->setOpacity(0);
         },
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->removeAllChildren();
        c.build(*this);
        for (auto [w, h] : {std::pair{512, 384}, std::pair{300, 225}}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            Collected got = collect(w, h);
            if (w == 512) {
                EXPECT_EQ(got.culled.culledOutside, c.outside);
                EXPECT_EQ(got.culled.culledHidden, c.hidden);
                EXPECT_EQ(got.culled.trimmed, c.trimmed);
                EXPECT_EQ(got.whole.culledOutside + got.whole.culledHidden + got.whole.trimmed, 0u);
            }
            expectSamePixels(got, w, h);
        }
    }
}

TEST_F(FrameCostTest, EveryScreenDrawsTheSamePixelsCulled) {
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    unsigned outside = 0, hidden = 0, trimmed = 0;
    // Landscape, and a tablet held upright (whose design area is 768 x 1024).
    for (Size design : {Size(1024, 768), Size(768, 1024)}) {
        SCOPED_TRACE(design.width);
        GLView* view = Director::getInstance()->getOpenGLView();
        view->setFrameSize(design);
        view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ExactFit);
        const int w = static_cast<int>(design.width) / 2, h = static_cast<int>(design.height) / 2;
        for (const std::string& name : playroom::allScreenClasses()) {
            SCOPED_TRACE(name);
            for (auto [var, value] : std::vector<std::pair<const char*, int>>{
                     {"sublevel", 1}, {"Memory_Count", 16}, {"Computer_Level", 1}, {"isPlayArea", 0}})
                playroom::setGameStateVariable(var, value, false);
            Director::getInstance()->replaceScene(playroom::createScreenScene(name));
            wait(1.5);
            Collected got = collect(w, h);
            outside += got.culled.culledOutside;
            hidden += got.culled.culledHidden;
            trimmed += got.culled.trimmed;
            expectSamePixels(got, w, h);
        }
    }
    // The choosers' pages beyond the edges, the balloons below the board, the
    // doubled puzzle backgrounds (upright, the lower copy shows below the
    // upper one): the game has all three.
    EXPECT_GT(outside, 0u);
    EXPECT_GT(hidden, 0u);
    EXPECT_GT(trimmed, 0u);
}

TEST_F(FrameCostTest, OpaquePicturesDrawWithoutBlendingToTheSamePixels) {
    add(files->disc(300), {400, 400});
    add(files->opaque(200, 150), {400, 400})->setColor({255, 200, 100});
    add(files->opaque(90, 60), {600, 300});
    add(files->disc(100), {600, 300});
    DrawList list;
    collectFrame(list, toPixels(512, 384), false);
    unsigned opaque = 0;
    for (const DrawQuad& q : list.quads) opaque += q.opaque ? 1 : 0;
    EXPECT_EQ(opaque, 2u);
    DrawList blended = list;
    for (DrawQuad& q : blended.quads) q.opaque = false;
    playroom::gl::FrameStats plain, mixed;
    Picture a = rendertest::drawList(Backend::Gl, list, 512, 384, {30, 30, 30, 255}, &mixed);
    Picture b = rendertest::drawList(Backend::Gl, blended, 512, 384, {30, 30, 30, 255}, &plain);
    EXPECT_EQ(a.rgba, b.rgba);
    // An opaque quad does not share a draw call with a blended one.
    EXPECT_EQ(mixed.drawCalls, 4u);
}

// The canvas draws a picture that is only moved (brush dabs) on a shorter
// path; it must sample as the general one does (a turn of 360 degrees is
// not exactly the identity, so it takes the general path). That path skips
// a picture file's clear texels (left columns, top rows here) and paints its
// opaque white ones as the tint: exactly as if they were sampled, which a
// target's picture (never taken so) shows.
TEST_F(FrameCostTest, MovedPicturesOnTheCanvasSampleAsTurnedOnesDo) {
    // (No edge on a pixel centre, where a turn of 360 degrees may move a pixel in or out.)
    // With a block of opaque white, which a dab's solid middle draws as its colour.
    auto texel = [](int x, int y) {
        if (y >= 12 && y < 19 && x >= 10 && x < 26 && x != 17) return Color4B{255, 255, 255, 255};
        return Color4B{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), 90,
                       static_cast<uint8_t>(x < 3 || y < 2 || (y == 9 && x < 20) ? 0 : 60 + (x * 5 + y * 3) % 196)};
    };
    Texture* tex = rendertest::makeTexture(36, 22, texel);
    Texture* unskipped = rendertest::makeTexture(36, 22, texel);
    unskipped->isRenderTarget = true;
    struct Case {
        const char* what;
        Vec2 at;
        std::function<void(Sprite*)> style;
    } cases[] = {
        {"whole pixels", {40, 30}, [](Sprite*) {}},
        {"fractional place", {40.37f, 30.81f}, [](Sprite*) {}},
        {"flipped both ways", {40.25f, 30.25f},
         [](Sprite* s) {
             s->setFlippedX(true);
             s->setFlippedY(true);
         }},
        {"tinted", {40.6f, 29.2f}, [](Sprite* s) { s->setColor({30, 200, 120}); }},
        {"tinted, whole pixels, flipped", {40, 30},
         [](Sprite* s) {
             s->setColor({250, 20, 60});
             s->setFlippedX(true);
         }},
        {"tinted, hanging over the right edge", {88.3f, 30.4f}, [](Sprite* s) { s->setColor({30, 200, 120}); }},
        {"tinted and faded", {41.1f, 29.6f},
         [](Sprite* s) {
             s->setColor({200, 120, 255});
             s->setOpacity(170);
         }},
        {"erasing", {40.7f, 30.3f}, [](Sprite* s) { s->setBlendFunc(BlendFunc::erase()); }},
        {"adding", {39.9f, 31.4f}, [](Sprite* s) { s->setBlendFunc({BlendFactor::One, BlendFactor::One}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture got[3];
        for (int turned = 0; turned < 3; ++turned) {
            Node* root = Node::create();
            Sprite* ground = Sprite::createWithTexture(rendertest::solidTexture(80, 60, {30, 60, 90, 255}));
            ground->setPosition(40, 30);
            root->addChild(ground);
            Sprite* s = Sprite::createWithTexture(turned == 2 ? unskipped : tex);
            s->setPosition(c.at);
            s->setRotation(turned == 1 ? 360.f : 0.f);
            c.style(s);
            root->addChild(s);
            got[turned] = rendertest::render(Backend::Software, root, 80, 60);
        }
        int worst = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) worst = std::max(worst, rendertest::distance(got[0].at(x, y), got[1].at(x, y)));
        EXPECT_LE(worst, 1);
        EXPECT_EQ(got[0].rgba, got[2].rgba) << "clear texels skipped changed a pixel";
    }
}

// The GL renderer as the window uses it, on an offscreen context.
class FrameSkipTest : public FrameCostTest {
protected:
    void SetUp() override {
        FrameCostTest::SetUp();
        std::string why;
        context = playroom::gl::Offscreen::create(kW, kH, why);
        ASSERT_TRUE(context) << why;
        gl = std::make_unique<playroom::gl::GlRenderer>(kW, kH);
        ASSERT_TRUE(gl->ok()) << gl->error();
        gl->setFrameSkipping(true);
        Director::getInstance()->setRenderer(gl.get());
    }
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        if (context) context->makeCurrent();
        gl.reset();
        context.reset();
        FrameCostTest::TearDown();
    }
    // Drawn frames among the next n.
    int drawnIn(int n) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            frames(1);
            drawn += gl->lastFrameDrawn() ? 1 : 0;
            EXPECT_EQ(gl->lastFrame().skipped, !gl->lastFrameDrawn());
        }
        return drawn;
    }
    static constexpr int kW = 256, kH = 192;
    std::unique_ptr<playroom::gl::Offscreen> context;
    std::unique_ptr<playroom::gl::GlRenderer> gl;
};

TEST_F(FrameSkipTest, AFrameIsDrawnExactlyWhenWhatItShowsChanged) {
    add(files->opaque(1024, 768, {90, 160, 90, 255}, {90, 150, 90, 255}), {512, 384});
    Sprite* ball = add(files->disc(120), {300, 300});
    Sprite* away = add(files->disc(120), {-300, 300});
    Sprite* under = add(files->disc(120), {700, 500});
    add(files->opaque(300, 300), {700, 500});  // covers `under`
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    Label* label = Label::createWithTTF("Hello", playroom::kFontFile, 40);
    files->use();
    label->setPosition(500, 650);
    layer->addChild(label);
    RenderTarget* rt = RenderTarget::create(100, 100);
    rt->setPosition(150, 600);
    layer->addChild(rt);
    EXPECT_EQ(drawnIn(1), 1) << "the first frame";
    EXPECT_EQ(drawnIn(5), 0) << "nothing changed";

    struct Case {
        const char* what;
        std::function<void()> change;
        int drawn;  // in the 3 frames after the change
    } cases[] = {
        {"a visible picture moved", [&] { ball->setPosition(310, 300); }, 1},
        {"a picture off the window moved, still off it", [&] { away->setPosition(-400, 200); }, 0},
        {"a picture under an opaque one faded", [&] { under->setOpacity(100); }, 0},
        {"a visible picture tinted", [&] { ball->setColor({255, 0, 0}); }, 1},
        {"a visible picture hidden", [&] { ball->setVisible(false); }, 1},
        {"a label's text", [&] { label->setString("World"); }, 1},
        {"a render target drawn into",
         [&] {
             Sprite* dab = Sprite::create(ball->getFileName());
             dab->setPosition(50, 50);
             rt->draw(dab);
         },
         1},
        {"the same value set again", [&] { ball->setVisible(false); }, 0},
        {"a redraw asked for (a window uncovered)", [] { Director::getInstance()->markDirty(); }, 1},
        {"the drawable resized", [&] { gl->setDrawableSize(kW - 16, kH); }, 1},
        {"an action of 2 frames on a visible picture", [&] { label->runAction(MoveBy::create(1.f / 30, {6, 0})); }, 2},
        {"an action on a picture off the window", [&] { away->runAction(MoveBy::create(1.f / 30, {0, 50})); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(drawnIn(3), c.drawn);
    }

    // After skipped frames the framebuffer holds the frame as it is now.
    gl->setDrawableSize(kW, kH);
    ball->setVisible(true);
    EXPECT_EQ(drawnIn(4), 1);
    std::vector<uint8_t> kept = gl->readPixels();
    gl->setFrameSkipping(false);
    EXPECT_EQ(drawnIn(3), 3) << "without skipping every frame is drawn";
    EXPECT_TRUE(gl->readPixels() == kept);
}

TEST_F(FrameSkipTest, ATransitionDrawsEveryFrameAndTheNewSceneThenRests) {
    add(files->opaque(1024, 768), {512, 384});
    EXPECT_EQ(drawnIn(3), 1);
    Scene* next = Scene::create();
    Layer* l = Layer::create();
    next->addChild(l);
    Sprite* s = Sprite::create(files->opaque(1024, 768, {250, 250, 0, 255}, {0, 0, 0, 255}));
    s->setPosition(512, 384);
    l->addChild(s);
    Director::getInstance()->replaceScene(next, Transition::fade(0.5f));
    // Frames at 0, 1/60, ... the fade changes the picture in each; then nothing does.
    int during = drawnIn(31);
    EXPECT_GE(during, 30);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(drawnIn(10), 0);
}

}  // namespace
