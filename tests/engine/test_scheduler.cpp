/*
 * Counts frames to pin down when timers, actions and per-frame updates run, and what stops them: a
 * cancelled key, a replaced scene or a removed node. The fixture makes a scene the running one,
 * and each test then steps time with frames(). The first frame after scheduling is time zero, so n
 * frames cover (n - 1) / 60 seconds; the frame counts in the tests depend on that.
 */
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

class SchedulerTest : public EngineTest {
protected:
    Scene* scene = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
};

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelay) {
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "once");
    frames(30);  // frame 1 is time zero: 0.5 s is reached in frame 31
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(120);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, CancelledKeyedOneShotDoesNotFire) {
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "go");
    frames(10);
    scene->unschedule("go");
    frames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, SchedulingAPendingKeyKeepsTheFirstDeadline) {
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "go");
    frames(15);
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "go");
    // 15 + 16 = 31 frames reach the first deadline. A restarted timer would need about 15 more, so
    // the count would still be 0 here.
    frames(16);
    EXPECT_EQ(fired, 1);
    // Long enough for a second timer to show itself, had the repeated call been queued rather than
    // ignored.
    frames(60);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, CallbackOnAReplacedSceneDoesNotFire) {
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "nav");
    frames(10);
    Director::getInstance()->replaceScene(Scene::create());
    frames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(SchedulerTest, FadingOutSceneIsStoppedWhileTheNewOneRuns) {
    Node* oldNode = Node::create();
    scene->addChild(oldNode);
    oldNode->runAction(MoveBy::create(1.f, {100, 0}));
    Scene* next = Scene::create();
    Node* newNode = Node::create();
    next->addChild(newNode);
    newNode->runAction(MoveBy::create(1.f, {100, 0}));
    int fired = 0;
    next->scheduleOnce([&](float) { ++fired; }, 0.2f, "soon");
    Director::getInstance()->replaceScene(next, Transition::fade(0.5f));
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    // Twelve steps after time zero make 0.2 s: the timer is due, and a move of 100 in one second
    // has covered 20.
    frames(13);
    EXPECT_EQ(fired, 1) << "the new scene's timers run during the transition";
    EXPECT_NEAR(newNode->getPositionX(), 20, 1e-3);
    EXPECT_EQ(oldNode->getPositionX(), 0) << "the old scene stops when replaced";
    // 43 frames in all are 0.7 s, past the 0.5 s fade.
    frames(30);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
}

TEST_F(SchedulerTest, RepeatingTimerAndUpdateOrder) {
    // Per-frame updates run after actions: an update that sets the scale wins.
    struct Pinned : Node {
        static Pinned* make() { return makeNode(new Pinned()); }
        void update(float) override { setScale(1.2f); }
    };
    Pinned* p = Pinned::make();
    scene->addChild(p);
    p->scheduleUpdate();
    p->runAction(ScaleTo::create(0.2f, 0.9f));
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    frames(5);
    // The action is only a third of the way through (4/60 of 0.2 s) and still writes a scale each
    // frame, so 1.2 survives only if update() comes last.
    EXPECT_FLOAT_EQ(p->getScaleX(), 1.2f);
    frames(56);  // one second after time zero
    EXPECT_EQ(ticks, 10);
}

TEST_F(SchedulerTest, NodeRemovedByItsOwnCallbackIsFreedSafely) {
    Node* n = Node::create();
    scene->addChild(n);
    // The callback removes the node that owns its timer, so both must last until the call returns.
    n->scheduleOnce([n](float) { n->removeFromParent(); }, 0.1f, "bye");
    frames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Counts the whole scheduler, so the fired timer must have gone along with its node.
    EXPECT_EQ(Scheduler::get().timerCount(), 0u);
}

}  // namespace
