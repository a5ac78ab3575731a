// Drawing only the changed region must give the picture a whole redraw
// gives: the damage of made-up changes is small where it can be and the
// last frame with it drawn again equals the new frame; every screen of the
// game, played by a finger, draws frame after frame the same pixels either
// way on the CPU canvas and on GL; rectangles merge as they should.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/Canvas.h"
#include "engine/Damage.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/RenderTarget.h"
#include "engine/ScrollView.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Offscreen.h"
#include "tests/render/RenderTest.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 240;  // not a whole fraction of the design area: edges fall between pixels

// Scales each axis by itself with no offset. A design area of 1024 x 768 gives 0.3125 both ways,
// which turns a 64-unit disc into 20 pixels. The old and the new list must be collected through
// the same map for frameDamage() to compare them.
Affine toPixels() {
    Size win = Director::getInstance()->getWinSize();
    return {static_cast<float>(kW) / win.width, 0, 0, static_cast<float>(kH) / win.height, 0, 0};
}

// The reference picture: opaque black, then the full list with no scissor. The partial redraw
// below clears to the same black, so equal frames agree in alpha as well.
std::vector<uint8_t> drawWhole(const DrawList& list) {
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    Canvas c(px.data(), kW, kH);
    c.clear({0, 0, 0, 255});
    c.draw(list);
    return px;
}

// Pixels that differ, and the first of them (from the top) in `where`.
size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, std::string& where) {
    // Counts pixels, not bytes. `where` is set at the first difference and left alone when there
    // is none; byte 1288 is pixel 322, hence x=2 y=1. Buffers of unequal size add one, so they
    // cannot pass as equal when their common part matches.
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i += 4)
        if ((a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3]) && n++ == 0)
            where = "x=" + std::to_string(i / 4 % kW) + " y=" + std::to_string(i / 4 / kW) + " from the top";
    return n + (a.size() == b.size() ? 0 : 1);
}

TEST(DamageRects, MergeWhenOverlappingOrManyAndTurnWholeWhenLarge) {
    Damage d(100, 100);
    d.add({10, 10, 20, 20});
    d.add({15, 15, 30, 30});  // overlaps the first
    ASSERT_EQ(d.rects().size(), 1u);
    EXPECT_EQ(d.rects()[0], (PixelRect{10, 10, 30, 30}));
    d.add({-5, 90, 3, 120});  // clipped to the window
    EXPECT_EQ(d.rects().back(), (PixelRect{0, 90, 3, 100}));
    d.add({50, 0, 52, 2});
    d.add({60, 0, 62, 2});
    d.add({90, 50, 92, 52});  // a fifth: the closest two become one
    EXPECT_EQ(d.rects().size(), Damage::kMaxRects);
    // The merged square of 20 x 20, the clipped 3 x 10, the two small ones joined into 12 x 2, and
    // the last 2 x 2: 458 in all. Joining the pair takes in 16 pixels between them that were not
    // damaged.
    EXPECT_EQ(d.area(), 400 + 30 + 2 * 12 + 4);
    for (size_t i = 0; i < d.rects().size(); ++i)
        for (size_t j = i + 1; j < d.rects().size(); ++j) EXPECT_FALSE(d.rects()[i].overlaps(d.rects()[j]));
    d.add({0, 0, 80, 80});
    EXPECT_TRUE(d.isWhole());
    EXPECT_EQ(d.rects(), (std::vector<PixelRect>{{0, 0, 100, 100}}));
    EXPECT_EQ(d.area(), 10000);
}

TEST(DamageRects, ABufferSomeFramesOldLacksTheDamageOfEachFrameSince) {
    DamageHistory h;
    Damage a(100, 100), b(100, 100), now(100, 100);
    a.add({0, 0, 10, 10});
    b.add({50, 50, 60, 60});
    now.add({90, 0, 100, 10});
    // Pushed oldest first. The squares lie apart with 100 pixels each, so the area tells how many
    // frames were joined: a buffer of age 1 holds the last frame and lacks just `now`, age 2 lacks
    // b too, age 3 also a. Age 4 reaches back beyond both pushed frames.
    h.push(a);
    h.push(b);
    EXPECT_EQ(h.forBufferAge(1, now).area(), 100);
    EXPECT_EQ(h.forBufferAge(2, now).area(), 200);
    EXPECT_EQ(h.forBufferAge(3, now).area(), 300);
    EXPECT_TRUE(h.forBufferAge(4, now).isWhole()) << "older than the frames remembered";
    EXPECT_TRUE(h.forBufferAge(0, now).isWhole()) << "age unknown";
}

class DamageTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
    }
    Sprite* add(Texture* t, Vec2 at, Node* parent = nullptr) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(at);
        (parent ? parent : layer)->addChild(s);
        return s;
    }
    Scene* scene = nullptr;
    Layer* layer = nullptr;
};

TEST_F(DamageTest, TheLastFrameWithItsDamageDrawnAgainIsTheNewFrame) {
    Texture* ground = rendertest::solidTexture(1024, 768, {40, 90, 160, 255});
    Texture* disc = rendertest::makeTexture(64, 64, [](int x, int y) {
        int dx = x - 32, dy = y - 32;
        return Color4B{250, 200, 40, static_cast<uint8_t>(dx * dx + dy * dy < 900 ? 220 : 0)};
    });
    Texture* box = rendertest::quadrantTexture(90, 70);
    add(ground, {512, 384});
    Sprite* ball = add(disc, {200.3f, 300.6f});
    Sprite* still = add(box, {700, 500});
    Sprite* top = add(disc, {420, 200});
    RenderTarget* rt = RenderTarget::create(400, 300);
    rt->setPosition(650, 200);
    layer->addChild(rt);
    ScrollView* sv = ScrollView::create();
    sv->setContentSize({200, 150});
    sv->setPosition(50, 550);
    sv->setClippingEnabled(true);
    sv->setInnerContainerSize({200, 150});
    layer->addChild(sv);
    Sprite* inside = add(box, {100, 75}, sv);

    // Small dabs `step` texels apart along row `y` of the target, from x = 20.
    auto dabsAlongRow = [&](int count, float step, float y) {
        for (int k = 0; k < count; ++k) {
            Sprite* dab = Sprite::createWithTexture(disc);
            dab->setPosition(20.f + step * static_cast<float>(k), y);
            dab->setScale(0.3f);
            rt->draw(dab);
        }
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        long long most;  // damaged pixels at most (of 76800)
    } cases[] = {
        {"nothing", [] {}, 0},
        {"a picture moved a little", [&] { ball->setPosition(205.1f, 301.2f); }, 2 * 22 * 22},
        {"a picture tinted", [&] { still->setColor({255, 120, 120}); }, 30 * 24},
        {"a picture below others turned", [&] { ball->setRotation(30); }, 30 * 30},
        {"a picture put above another", [&] { ball->setLocalZOrder(5); }, 30 * 30},
        {"a picture added, one taken away",
         [&] {
             add(disc, {900, 100});
             top->removeFromParent();
         },
         2 * 22 * 22},
        {"a dab in a corner of a render target",
         [&] {
             Sprite* dab = Sprite::createWithTexture(disc);
             dab->setPosition(30, 30);
             dab->setScale(0.5f);
             rt->draw(dab);
         },
         16 * 16},
        {"a render target drawn into twice over two frames",
         [&] {
             Sprite* dab = Sprite::createWithTexture(disc);
             dab->setPosition(370, 270);
             rt->draw(dab);
             dab->setPosition(200, 150);
             rt->draw(dab);
         },
         130 * 50},
        {"twenty dabs in a row of a render target in one frame", [&] { dabsAlongRow(20, 5, 250); }, 60 * 20},
        // More dabs than the target's list of changes holds.
        {"three hundred dabs along a row of a render target in one frame (a long, fast line)",
         [&] { dabsAlongRow(300, 1.2f, 100); }, 130 * 20},
        {"a picture moved under a clip", [&] { inside->setPosition(120, 60); }, 64 * 48},
        {"the clip moved", [&] { sv->setPosition(60, 545); }, 70 * 52},
        {"a picture faded out", [&] { still->setOpacity(0); }, 30 * 24},
        {"most of the window changed", [&] { layer->getChildren()[0]->setColor({200, 200, 200}); }, kW * kH},
    };
    DrawList before;
    collectFrame(before, toPixels());
    std::vector<uint8_t> shown = drawWhole(before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frames(1);
        DrawList after;
        collectFrame(after, toPixels());
        Damage d = frameDamage(before, after, kW, kH);
        EXPECT_LE(d.area(), c.most);
        Canvas canvas(shown.data(), kW, kH);
        for (const PixelRect& r : d.rects()) {
            canvas.setScissor(r.x0, r.y0, r.x1, r.y1);
            canvas.clear({0, 0, 0, 255});
            canvas.draw(after);
        }
        std::string where;
        EXPECT_EQ(differing(shown, drawWhole(after), where), 0u) << "first at " << where;
        before = after;
    }
}

// Drives every screen as a finger would: taps over the screen, a long
// stroke, a swipe, time at rest; `each` runs after every frame.
void playEveryScreen(const std::function<void()>& step, const std::function<void(const std::string&)>& each,
                     int restFrames) {
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    auto touch = [](EventDispatcher::TouchPhase p, Vec2 world) {
        EventDispatcher::get().dispatchTouch(p, 0, Director::getInstance()->convertToUI(world));
    };
    // The entrance takes 40 frames, the taps 28 and the stroke 30, so a screen gives 98 frames
    // plus `restFrames`.
    for (const std::string& name : playroom::allScreenClasses()) {
        SCOPED_TRACE(name);
        // Set before the scene is created, so that values left by the play on an earlier screen do
        // not decide what this one shows.
        for (auto [var, value] : std::vector<std::pair<const char*, int>>{
                 {"sublevel", 1}, {"Memory_Count", 4}, {"Computer_Level", 1}, {"isPlayArea", 0}})
            playroom::setGameStateVariable(var, value, false);
        Director::getInstance()->replaceScene(playroom::createScreenScene(name));
        auto frame = [&] {
            step();
            each(name);
        };
        for (int i = 0; i < 40; ++i) frame();  // the fade and the screen's entrance
        for (Vec2 at : {Vec2{980, 628}, Vec2{333, 470}, Vec2{513, 470}, Vec2{700, 300}}) {
            touch(EventDispatcher::TouchPhase::Began, at);
            frame();
            touch(EventDispatcher::TouchPhase::Ended, at);
            for (int i = 0; i < 6; ++i) frame();
        }
        touch(EventDispatcher::TouchPhase::Began, {250, 300});
        for (int i = 1; i <= 30; ++i) {
            // x runs from 266 to 730, where the release follows; y wobbles between 300 and 348, so
            // the path is not a plain line.
            touch(EventDispatcher::TouchPhase::Moved, {250.f + 16.f * static_cast<float>(i), 300.f + 8.f * static_cast<float>(i % 7)});
            frame();
        }
        touch(EventDispatcher::TouchPhase::Ended, {730, 300});
        for (int i = 0; i < restFrames; ++i) frame();
        if (Director::getInstance()->getRunningScene() == nullptr) break;
    }
}

TEST_F(DamageTest, EveryScreenPlayedDrawsTheSamePixelsWhenOnlyTheDamageIsDrawn) {
    SoftwareRenderer whole(kW, kH), damaged(kW, kH);
    whole.setFrameDrawing(SoftwareRenderer::Frames::Whole);
    damaged.setFrameDrawing(SoftwareRenderer::Frames::Damaged);
    long long frameCount = 0, damagedArea = 0, partial = 0;
    size_t failures = 0;
    playEveryScreen([this] { frames(1); }, [&](const std::string&) {
        whole.drawFrame();
        damaged.drawFrame();
        ++frameCount;
        damagedArea += damaged.lastDamage().area();
        partial += !damaged.lastDamage().isWhole() && !damaged.lastDamage().isEmpty() ? 1 : 0;
        std::string where;
        // After five reports the comparison itself is skipped, while the frame and area counts go
        // on.
        if (failures < 5 && differing(whole.framePixels(), damaged.framePixels(), where) > 0) {
            ++failures;
            ADD_FAILURE() << "frame " << frameCount << " differs, first at " << where;
        }
    }, 20);
    // The damage really was a part of the window, in many frames.
    EXPECT_GT(partial, frameCount / 10);
    // A full frame is 76800 pixels, so the average damage must stay below 51200. A renderer that
    // redrew everything would pass the comparison above but fail here.
    EXPECT_LT(damagedArea, frameCount * kW * kH * 2 / 3);
}

// Compares in a child process that leaves without the leak check: at exit
// with Mesa's threads and this many textures the leak checker's own thread
// scanner has crashed on the thread-local blocks Mesa leaves behind.
TEST_F(DamageTest, EveryScreenPlayedOnGlDrawsTheSamePixelsWhenOnlyTheDamageIsDrawn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string why;
            auto context = playroom::gl::Offscreen::create(kW, kH, why);
            if (!context) {
                std::fprintf(stderr, "no offscreen GL ES context: %s\n", why.c_str());
                std::_Exit(2);
            }
            playroom::gl::GlRenderer gl(kW, kH);
            gl.setDamageDrawing([] { return 1; });
            size_t failures = 0;
            long long drawnPart = 0;
            playEveryScreen([this] { frames(1); }, [&](const std::string& screen) {
                // Only the damage over the last frame, then the same frame whole
                // over it, which leaves the buffer as the next frame expects it.
                gl.drawFrame();
                std::vector<uint8_t> part = gl.readPixels();
                drawnPart += gl.lastDamage().isWhole() ? 0 : 1;
                DrawList list;
                collectFrame(list, toPixels());
                gl.drawList(list, kW, kH);
                std::string where;
                // Counts each differing frame and limits just the printing, since the total goes
                // into the closing line the parent matches and into the exit code.
                if (differing(part, gl.readPixels(), where) > 0 && failures++ < 5)
                    std::fprintf(stderr, "%s: a frame differs, first at %s\n", screen.c_str(), where.c_str());
            }, 5);
            std::fprintf(stderr, "%lld frames drawn in part, %zu differing\n", drawnPart, failures);
            std::_Exit(gl.ok() && failures == 0 && drawnPart > 50 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "frames drawn in part, 0 differing");
}

}  // namespace
