// Ambient pacing: while only slow decorative motion moves, the director
// draws a frame only every so often, yet steps every frame; anything else
// that changes (an action, a finger, a timer, an update, a fade) is drawn
// in its own frame.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

constexpr double kPace = 1.0 / 20;  // every third frame of 1/60 s

struct CountingRenderer : Renderer {
    int draws = 0;
    // Takes the redraw request, as the window's renderers do.
    void drawFrame() override {
        Director::getInstance()->consumeDirty();
        ++draws;
    }
    bool screenshot(const std::string&, std::string& error) override {
        error = "none";
        return false;
    }
};

class AmbientPacingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Director* d = Director::getInstance();
        d->setRenderer(&renderer);
        d->setAmbientPacing(kPace);
        scene = Scene::create();
        rays = Node::create();
        scene->addChild(rays);
        d->runWithScene(scene);
        rays->runAction(ambient(RepeatForever::create(RotateBy::create(12, 360))));
        frames(3);  // the scene's first frames (a new scene is always drawn)
        renderer.draws = 0;
    }
    void TearDown() override {
        Director::getInstance()->setAmbientPacing(0);
        Director::getInstance()->setRenderer(nullptr);
        EngineTest::TearDown();
    }
    // Frames drawn out of `n` stepped.
    int drawnOf(int n) {
        renderer.draws = 0;
        frames(n);
        return renderer.draws;
    }
    CountingRenderer renderer;
    Scene* scene = nullptr;
    Node* rays = nullptr;
};

TEST_F(AmbientPacingTest, AmbientMotionAloneIsDrawnAtThePacedRateButStepsEveryFrame) {
    float before = rays->getRotation();
    EXPECT_EQ(drawnOf(60), 20);
    EXPECT_TRUE(Director::getInstance()->lastFrameOnlyAmbient());
    // A second of turning at 30 degrees a second, whatever was drawn.
    EXPECT_NEAR(rays->getRotation() - before, 30.f, 0.01f);
}

TEST_F(AmbientPacingTest, WithoutPacingEveryFrameIsDrawn) {
    Director::getInstance()->setAmbientPacing(0);
    EXPECT_EQ(drawnOf(30), 30);
}

TEST_F(AmbientPacingTest, AnythingElseThatChangesIsDrawnEveryFrame) {
    struct Case {
        const char* what;
        std::function<void(Node*)> start;
    } cases[] = {
        {"an action that is not ambient", [](Node* n) { n->runAction(MoveBy::create(5, {100, 0})); }},
        {"a finger held down",
         [](Node*) { EventDispatcher::get().dispatchTouch(EventDispatcher::TouchPhase::Began, 0, {10, 10}); }},
        {"a per-frame update", [](Node* n) { n->scheduleUpdate(); }},
        {"a callback every frame", [](Node* n) { n->schedule([](float) {}, 0, "tick"); }},
        {"a fade to another screen",
         [](Node*) { Director::getInstance()->replaceScene(Scene::create(), Transition::fade(2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Node* n = Node::create();
        scene->addChild(n);
        c.start(n);
        EXPECT_EQ(drawnOf(30), 30);
        EXPECT_FALSE(Director::getInstance()->lastFramePaced());
    }
}

TEST_F(AmbientPacingTest, TheFrameATimerFiresInIsDrawn) {
    frames(1);  // just drawn: the next two frames would be held back
    bool fired = false;
    rays->scheduleOnce([&](float) { fired = true; }, 1.0f / 60, "soon");
    renderer.draws = 0;
    frames(1);  // the timer's time zero
    EXPECT_FALSE(fired);
    frames(1);
    ASSERT_TRUE(fired);
    EXPECT_EQ(renderer.draws, 1);
    EXPECT_FALSE(Director::getInstance()->lastFramePaced());
}

TEST_F(AmbientPacingTest, TouchesBetweenFramesAreDrawnAtOnce) {
    frames(1);
    auto& events = EventDispatcher::get();
    events.dispatchTouch(EventDispatcher::TouchPhase::Began, 0, {10, 10});
    events.dispatchTouch(EventDispatcher::TouchPhase::Ended, 0, {10, 10});
    EXPECT_EQ(drawnOf(1), 1) << "the tap's frame";
    EXPECT_EQ(drawnOf(1), 0) << "then paced again";
}

TEST_F(AmbientPacingTest, TheLastAmbientChangeIsDrawnEvenWhenNothingMovesAfterIt) {
    Director* d = Director::getInstance();
    rays->stopAllActions();
    rays->runAction(ambient(RotateBy::create(4.0f / 60, 10)));
    frames(1);  // its time zero, drawn
    // It turns in the next frames and ends in a frame held back.
    renderer.draws = 0;
    while (rays->getNumberOfRunningActions() > 0) frames(1);
    ASSERT_TRUE(d->lastFramePaced());
    int held = renderer.draws;
    // The loop may sleep, but only until the held-back frame is due.
    double quiet = d->secondsToNextFrameWork();
    EXPECT_GT(quiet, 0);
    EXPECT_LE(quiet, kPace + 1e-9);
    wait(quiet);
    EXPECT_EQ(renderer.draws, held + 1);
    EXPECT_EQ(d->secondsToNextFrameWork(), std::numeric_limits<double>::infinity());
}

}  // namespace
