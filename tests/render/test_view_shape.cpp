// Windows of any shape: at launch the design area is stretched onto the
// window (exact fit); a window resized later shows that launch shape scaled
// uniformly and centred, the scene's pictures beyond the design area (or the
// clear colour) in the room beside it, and touches land on the same design
// points that are drawn there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "tests/render/RenderTest.h"
#include "tests/support/Playroom.h"

using namespace engine;
using rendertest::Backend;

namespace {

class ViewShapeTest : public EngineTest {
protected:
    GLView* view() { return Director::getInstance()->getOpenGLView(); }
    // As the launch does: the frame first, then the design resolution fixes its shape.
    void launch(Size frame) {
        view()->setFrameSize(frame);
        view()->setDesignResolutionSize(frame.width < frame.height ? 768.f : 1024.f,
                                        frame.width > frame.height ? 768.f : 1024.f, ResolutionPolicy::ExactFit);
    }
};

std::string sizeName(Size s) { return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height)); }

TEST_F(ViewShapeTest, AtLaunchTheDesignAreaIsStretchedOntoTheWholeWindow) {
    for (Size frame : {Size{1024, 768}, Size{1366, 768}, Size{1280, 800}, Size{2340, 1080}, Size{1000, 700},
                       Size{768, 1024}, Size{1298, 730}}) {
        SCOPED_TRACE(sizeName(frame));
        launch(frame);
        Size design = view()->getDesignResolutionSize();
        Affine m = view()->designToPixels(frame);
        // Exactly the stretch of old: every launch picture and trace stays as it was.
        EXPECT_EQ(m.a, frame.width / design.width);
        EXPECT_EQ(m.d, frame.height / design.height);
        EXPECT_EQ(m.tx, 0.f);
        EXPECT_EQ(m.ty, 0.f);
        Rect seen = Director::getInstance()->getVisibleRect();
        EXPECT_EQ(seen.minX(), 0.f);
        EXPECT_EQ(seen.minY(), 0.f);
        EXPECT_EQ(seen.size.width, design.width);
        EXPECT_EQ(seen.size.height, design.height);
        Vec2 corner = Director::getInstance()->convertToGL({0, 0});
        EXPECT_FLOAT_EQ(corner.x, 0);
        EXPECT_FLOAT_EQ(corner.y, design.height);
    }
}

TEST_F(ViewShapeTest, AResizedWindowShowsTheLaunchShapeScaledUniformlyAndCentred) {
    struct Case {
        Size launched, now;
    } cases[] = {
        {{1024, 768}, {1280, 800}},   // F11 on a 16:10 monitor
        {{1024, 768}, {1200, 500}},   // dragged wide and low
        {{1024, 768}, {768, 1024}},   // a tablet turned
        {{1366, 768}, {1024, 768}},   // a wide launch made narrower
        {{1298, 730}, {1366, 768}},   // the default window, then full screen
        {{1280, 720}, {2560, 1440}},  // the same shape, twice the size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.launched) + " -> " + sizeName(c.now));
        launch(c.launched);
        view()->setFrameSize(c.now);
        Size design = view()->getDesignResolutionSize();
        Affine m = view()->designToPixels(c.now);
        float w = m.a * design.width, h = m.d * design.height;
        // The launch proportions, as large as fits, in the middle.
        EXPECT_NEAR(w / h, c.launched.width / c.launched.height, 1e-4);
        EXPECT_LE(w, c.now.width + 0.01f);
        EXPECT_LE(h, c.now.height + 0.01f);
        EXPECT_NEAR(std::fmin(c.now.width - w, c.now.height - h), 0, 0.01);
        EXPECT_NEAR(m.tx, (c.now.width - w) / 2, 0.01);
        EXPECT_NEAR(m.ty, (c.now.height - h) / 2, 0.01);
        // What the window shows of the design plane covers it edge to edge.
        Rect all = m.applyRect(Director::getInstance()->getVisibleRect());
        EXPECT_NEAR(all.minX(), 0, 0.01);
        EXPECT_NEAR(all.minY(), 0, 0.01);
        EXPECT_NEAR(all.maxX(), c.now.width, 0.01);
        EXPECT_NEAR(all.maxY(), c.now.height, 0.01);
        // Input inverts the drawing's map, also beside the design area.
        for (Vec2 p : {Vec2{512, 384}, Vec2{0, 0}, Vec2{1024, 768}, Vec2{-200, 300}, Vec2{1300, -50}}) {
            Vec2 back = Director::getInstance()->convertToGL(Director::getInstance()->convertToUI(p));
            EXPECT_NEAR(back.x, p.x, 0.01);
            EXPECT_NEAR(back.y, p.y, 0.01);
            Vec2 drawn = m.apply(p);
            Vec2 ui = Director::getInstance()->convertToUI(p);
            EXPECT_NEAR(ui.x, drawn.x, 0.01);
            EXPECT_NEAR(ui.y, c.now.height - drawn.y, 0.01);
        }
    }
}

// A round picture in the middle, a band wider than the design area near
// the bottom, a square left of the design area, nothing at the top: launched on 1024 x 768, drawn on windows
// of other shapes by both renderers.
TEST_F(ViewShapeTest, AfterAResizeCirclesStayRoundAndWideSceneryFillsTheRoomBeside) {
    launch({1024, 768});
    Scene* scene = Scene::create();
    Sprite* band = Sprite::createWithTexture(rendertest::solidTexture(2048, 100, {0, 200, 0, 255}));
    band->setPosition(512, 60);
    scene->addChild(band);
    Sprite* disc = Sprite::createWithTexture(rendertest::makeTexture(100, 100, [](int x, int y) {
        float dx = static_cast<float>(x) + 0.5f - 50, dy = static_cast<float>(y) + 0.5f - 50;
        return dx * dx + dy * dy <= 50 * 50 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 0, 0};
    }));
    disc->setPosition(512, 384);
    scene->addChild(disc);
    // Scenery wholly beside the design area, shown once the window is wider.
    Sprite* beside = Sprite::createWithTexture(rendertest::solidTexture(40, 40, {0, 0, 255, 255}));
    beside->setPosition(-150, 384);
    scene->addChild(beside);
    Director::getInstance()->runWithScene(scene);
    frames(1);

    for (Size now : {Size{1200, 500}, Size{768, 1024}, Size{1280, 800}}) {
        view()->setFrameSize(now);
        Affine m = view()->designToPixels(now);
        const int W = static_cast<int>(now.width), H = static_cast<int>(now.height);
        for (Backend b : {Backend::Software, Backend::Gl}) {
            SCOPED_TRACE(sizeName(now) + " " + rendertest::backendName(b));
            rendertest::Picture pic = rendertest::renderFrame(b, W, H);
            ASSERT_EQ(pic.width, W);
            // The red disc's box: as wide as high, where the map puts the design centre.
            int x0 = W, x1 = -1, y0 = H, y1 = -1;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    Color4B c = pic.at(x, y);
                    if (c.r > 128 && c.g < 100) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
                }
            ASSERT_GE(x1, x0);
            float bw = static_cast<float>(x1 - x0 + 1), bh = static_cast<float>(y1 - y0 + 1);
            EXPECT_NEAR(bw, 100 * m.a, 2);
            EXPECT_NEAR(bw / bh, 1, 0.04);
            Vec2 centre = m.apply({512, 384});
            EXPECT_NEAR((x0 + x1 + 1) / 2.f, centre.x, 1.5);
            EXPECT_NEAR((y0 + y1 + 1) / 2.f, centre.y, 1.5);
            // The band reaches both edges of the window; above it there is only the clear colour.
            int bandY = static_cast<int>(m.apply({0, 60}).y);
            for (int x : {1, W / 2, W - 2}) EXPECT_LE(rendertest::distance(pic.at(x, bandY), {0, 200, 0, 255}), 2) << x;
            Vec2 side = m.apply({-150, 384});
            if (side.x >= 0) {
                EXPECT_LE(rendertest::distance(pic.at(static_cast<int>(side.x), static_cast<int>(side.y)), {0, 0, 255, 255}), 2);
            }
            EXPECT_LE(rendertest::distance(pic.at(1, H - 2), {0, 0, 0, 255}), 2);
            EXPECT_LE(rendertest::distance(pic.at(W - 2, H - 2), {0, 0, 0, 255}), 2);
        }
    }
}

TEST_F(ViewShapeTest, AWindowOfNoSizeMapsNothingAndBreaksNothing) {
    launch({1024, 768});
    Director::getInstance()->runWithScene(Scene::create());
    view()->setFrameSize({0, 0});  // minimised, as some systems report it
    Vec2 p = Director::getInstance()->convertToGL({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    Rect seen = Director::getInstance()->getVisibleRect();
    EXPECT_TRUE(std::isfinite(seen.size.width) && std::isfinite(seen.size.height));
    frames(2);
    // Back to a size: the launch shape again.
    view()->setFrameSize({1200, 500});
    EXPECT_NEAR(view()->designToPixels({1200, 500}).tx, (1200 - 1024 * 500.f / 768) / 2, 0.01);
}

TEST_F(ViewShapeTest, TheFadeThroughWhiteCoversTheWholeResizedWindow) {
    launch({1024, 768});
    Director* d = Director::getInstance();
    d->runWithScene(Scene::create());
    frames(1);
    d->replaceScene(Scene::create(), Transition::fade(0.5f));
    frames(16);  // halfway: all white
    view()->setFrameSize({1200, 500});
    for (Backend b : {Backend::Software, Backend::Gl}) {
        SCOPED_TRACE(rendertest::backendName(b));
        rendertest::Picture pic = rendertest::renderFrame(b, 1200, 500);
        for (Vec2 p : {Vec2{2, 2}, Vec2{600, 250}, Vec2{1197, 497}})
            EXPECT_LE(rendertest::distance(pic.at(static_cast<int>(p.x), static_cast<int>(p.y)), {255, 255, 255, 255}), 3);
    }
}

TEST_F(ViewShapeTest, TouchesInAResizedWindowLandOnTheDesignPointsDrawnThere) {
    launch({1024, 768});
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<Vec2> heard;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        heard.push_back(t->getLocation());
        return false;
    };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, scene);
    // 1200 x 500: the 4:3 picture is 666.7 x 500, from x = 266.7.
    view()->setFrameSize({1200, 500});
    const float s = 500.f / 768;
    struct Case {
        Vec2 pixel;  // origin top left, as windows report
        Vec2 world;
    } cases[] = {
        {{600, 250}, {512, 384}},
        {{600 - 512 * s, 500}, {0, 0}},
        {{600 + 512 * s, 0}, {1024, 768}},
        {{10, 250}, {(10 - (600 - 512 * s)) / s, 384}},  // beside the design area: a point left of it
    };
    for (const Case& c : cases) {
        heard.clear();
        EventDispatcher::get().dispatchTouch(EventDispatcher::TouchPhase::Began, 0, c.pixel);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(heard[0].x, c.world.x, 0.05);
        EXPECT_NEAR(heard[0].y, c.world.y, 0.05);
    }
}

}  // namespace
