// How long the frame loop may sleep: nothing while anything runs every
// frame, up to the next timer otherwise; and a loop that sleeps that long
// and then moves on by the time slept keeps every timer exactly on time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

// The tests ask the director how many seconds may pass before it has work, and expect zero, the
// time to the nearest timer, or infinity for none at all. The fixture runs a scene with one idle
// node; tests hang actions and timers on it and move time on with frames() and wait(). A new timer
// needs one frame as its time zero before its remaining time can be slept through. The last test
// drives the main loop itself, with and without sleeping, and compares the logs.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr float kFrame = 1.0f / 60;

class FrameWorkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        // Gets the new scene's first frame out of the way, so each test starts with nothing
        // pending.
        frames(1);
    }
    double quiet() const { return Director::getInstance()->secondsToNextFrameWork(); }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(FrameWorkTest, NothingPendingMeansNoWorkUntilInputComes) { EXPECT_EQ(quiet(), kInf); }

TEST_F(FrameWorkTest, WhatRunsEveryFrameLeavesNoTimeToSleep) {
    struct Case {
        const char* what;
        std::function<void(Node*)> start;
    } cases[] = {
        {"an action", [](Node* n) { n->runAction(RotateBy::create(5, 90)); }},
        {"an action that only waits", [](Node* n) { n->runAction(DelayTime::create(5)); }},
        {"a per-frame update", [](Node* n) { n->scheduleUpdate(); }},
        {"a callback every frame", [](Node* n) { n->schedule([](float) {}, 0, "tick"); }},
        {"a timer at its time zero", [](Node* n) { n->scheduleOnce([](float) {}, 3, "later"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        scene->addChild(n);
        c.start(n);
        EXPECT_EQ(quiet(), 0);
        n->removeFromParent();
        // Back to infinity before the next case, so no case can pass on work left by an earlier
        // one.
        frames(1);
        EXPECT_EQ(quiet(), kInf) << "gone with its node";
    }
}

TEST_F(FrameWorkTest, ATimerLeavesTheTimeToItsCall) {
    node->scheduleOnce([](float) {}, 2.5f, "once");
    node->schedule([](float) {}, 1.0f, 3, 4.0f, "repeat");  // at 4, then every second
    frames(1);                                               // time zero of both
    // The nearer of the two counts: 2.5 against 4.
    EXPECT_NEAR(quiet(), 2.5, 1e-6);
    wait(1);
    EXPECT_NEAR(quiet(), 1.5, 1e-6);
    wait(1.5);  // the one-shot fired
    // 2.5 seconds have passed and the one-shot is gone, so the repeating timer's first call is 4 -
    // 2.5 = 1.5 away.
    EXPECT_NEAR(quiet(), 1.5, 1e-6);
    node->unschedule("repeat");
    EXPECT_EQ(quiet(), kInf);
}

TEST_F(FrameWorkTest, AReplacedSceneAndAStoppedDirectorHaveNoWork) {
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    node->scheduleOnce([](float) {}, 1, "later");
    EXPECT_EQ(quiet(), 0);
    Director::getInstance()->replaceScene(Scene::create(), Transition::fade(0.5f));
    EXPECT_EQ(quiet(), 0) << "the fade runs every frame";
    // Twice the fade's length, so only the new scene is left.
    wait(1);
    EXPECT_EQ(quiet(), kInf) << "the old scene's action and timer do not count";
    Scene* next = Director::getInstance()->getRunningScene();
    Node* n = Node::create();
    next->addChild(n);
    n->scheduleOnce([](float) {}, 1, "later");
    Director::getInstance()->stopAnimation();
    EXPECT_EQ(quiet(), kInf);
    Director::getInstance()->startAnimation();
    // No frame ran while stopped, so the timer still waits for its time zero and wants a frame at
    // once.
    EXPECT_EQ(quiet(), 0);
}

// The desktop loop while nothing moves: sleep for the quiet time, then one
// frame of that length. Every callback still fires at its time.
TEST_F(FrameWorkTest, SleepingThroughQuietTimeKeepsEveryTimerOnTime) {
    // The times are whole numbers of 1/60 s frames (0.7 s is 42, 2.2 s is 132), so stepping by
    // frames and sleeping can land on the same moments.
    auto script = [](Node* n) {
        n->scheduleOnce([](float) { log("once"); }, 2.2f, "once");
        n->schedule([](float) { log("tick"); }, 1.3f, 2, 0.7f, "ticks");  // 0.7, 2.0, 3.3
        // Starts an action from inside a timer, so the sleeping run has to return to single frames
        // for the half-second move.
        n->scheduleOnce(
            [n](float) {
                log("starts a move");
                n->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([] { log("moved"); })));
            },
            3.9f, "move");
    };
    auto run = [&](bool sleep) {
        // Both runs must start from the same state, or their clock stamps could not be compared.
        Director::getInstance()->reset();
        traceLines.clear();
        Scene* s = Scene::create();
        Node* n = Node::create();
        s->addChild(n);
        Director::getInstance()->runWithScene(s);
        script(n);
        std::vector<std::string> out;
        while (Director::getInstance()->getClock() < 8) {
            double q = Director::getInstance()->secondsToNextFrameWork();
            float dt = kFrame;
            // Sleeps only when that is longer than a frame. The upper bound keeps out infinity,
            // which would throw the clock past the end in one step; with nothing pending the loop
            // goes on by frames.
            if (sleep && q > kFrame && q < 1e9) dt = static_cast<float>(q);
            Director::getInstance()->mainLoop(dt);
            // Keeps only the script's own log lines, stamped with the clock of the frame they came
            // from; clearing after each frame stops a line being stamped twice.
            for (auto& l : traceLines)
                if (l.rfind("log ", 0) == 0) out.push_back(format("%.3f ", Director::getInstance()->getClock()) + l);
            traceLines.clear();
        }
        return out;
    };
    std::vector<std::string> frameByFrame = run(false), sleeping = run(true);
    // Without this count, two empty logs would compare equal and pass.
    ASSERT_EQ(frameByFrame.size(), 6u);  // once, tick x3, starts a move, moved
    EXPECT_EQ(sleeping, frameByFrame);
}

}  // namespace
