// Action timing and values: the frame after start is time zero; an action of
// duration d ends in the frame where elapsed reaches d.
#include <cmath>
#include <functional>
#include <string>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

// Runs each action on a plain node for a set number of frames and compares one value read from it,
// together with whether the action has finished. The table holds the timing and easing cases, one
// row per moment looked at, and a single test body runs them all. What needs more than one value,
// such as the order of callbacks, the removal of a node or two actions at once, has tests of its
// own after the table.
struct ActionCase {
    const char* name;
    std::function<std::unique_ptr<Action>()> make;
    int frames;                                  // frames to run after starting
    std::function<float(const Node*)> read;      // value observed
    float expected;
    bool doneAfter;                              // the action has finished by then
};

// These readers turn positions, colour channels, opacity and visibility into a float, so that one
// column and one comparison serve all rows.
float posX(const Node* n) { return n->getPositionX(); }
float posY(const Node* n) { return n->getPositionY(); }
float scaleX(const Node* n) { return n->getScaleX(); }
float rot(const Node* n) { return n->getRotation(); }
float opacity(const Node* n) { return n->getOpacity(); }
float red(const Node* n) { return n->getColor().r; }
float green(const Node* n) { return n->getColor().g; }
float visible(const Node* n) { return n->isVisible() ? 1.f : 0.f; }

// Takes the parameter interface on its own, because TestWithParam would bring in a second Test
// base beside the one EngineTest has.
class ActionTable : public EngineTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTable, ValueAfterFrames) {
    const ActionCase& c = GetParam();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    // A middle grey leaves room both ways: a tint of +200 would reach 300 and stops at 255, one of
    // -200 would reach -100 and stops at 0.
    n->setColor({100, 100, 100});
    scene->addChild(n);
    // Started before any frame has run, so after frame n the elapsed time is (n - 1) / 60 s.
    n->runAction(c.make());
    frames(c.frames);
    EXPECT_NEAR(c.read(n), c.expected, 1e-3) << c.name;
    EXPECT_EQ(!n->isRunningAnyAction(), c.doneAfter) << c.name;
}

// A duration d ends in frame 60d + 1, so 0.2 s is done in frame 13 and each row's frame follows
// from that. The sequence of two 0.2 s scalings is 0.3 s in at frame 19, halfway back from 2 to 1,
// hence 1.5. The 0.1 s turn repeated is 0.15 s in at frame 10, one and a half rounds or 135. The
// fade starts at 255 and is half done at frame 7, hence 155. The turn from 350 to 10 goes 20
// forward and ends at 370, not 10.
const ActionCase kCases[] = {
    // A 0.3 s move: time zero in frame 1, done in frame 19 (18 steps of 1/60 s).
    {"move first frame is time zero", [] { return MoveTo::create(0.3f, {30, 0}); }, 1, posX, 0.f, false},
    {"move halfway", [] { return MoveTo::create(0.3f, {30, 0}); }, 10, posX, 15.f, false},
    {"move one frame short", [] { return MoveTo::create(0.3f, {30, 0}); }, 18, posX, 30.f * 17 / 18, false},
    {"move done", [] { return MoveTo::create(0.3f, {30, 0}); }, 19, posX, 30.f, true},
    {"move by", [] { return MoveBy::create(0.5f, {0, -40}); }, 40, posY, -40.f, true},
    {"sequence second half", [] { return Sequence::create(ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.2f, 1.f)); }, 19, scaleX, 1.5f, false},
    {"sequence peak", [] { return Sequence::create(ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.2f, 1.f)); }, 13, scaleX, 2.f, false},
    {"sequence done", [] { return Sequence::create(ScaleTo::create(0.2f, 2.f), ScaleTo::create(0.2f, 1.f)); }, 25, scaleX, 1.f, true},
    {"spawn runs side by side", [] { return Spawn::create(MoveTo::create(0.2f, {20, 0}), RotateTo::create(0.4f, 40)); }, 13, rot, 20.f, false},
    {"spawn lasts its longest child", [] { return Spawn::create(MoveTo::create(0.2f, {20, 0}), RotateTo::create(0.4f, 40)); }, 25, posX, 20.f, true},
    {"repeat three times", [] { return Repeat::create(RotateBy::create(0.1f, 90), 3); }, 19, rot, 270.f, true},
    {"repeat mid second round", [] { return Repeat::create(RotateBy::create(0.1f, 90), 3); }, 10, rot, 135.f, false},
    {"repeat forever keeps going", [] { return RepeatForever::create(RotateBy::create(1.f, 360)); }, 151, rot, 900.f, false},
    // Ease-out with rate 0.2 is t^5: halfway through, 1/32 of the way.
    {"ease out rate 0.2 is t^5", [] { return EaseOut::create(MoveBy::create(1.f, {320, 0}), 0.2f); }, 31, posX, 10.f, false},
    {"ease out ends at the target", [] { return EaseOut::create(MoveBy::create(1.f, {320, 0}), 0.2f); }, 61, posX, 320.f, true},
    {"ease back out overshoots", [] { return EaseBackOut::create(MoveBy::create(1.f, {100, 0})); }, 46, posX, 106.4137f, false},
    // Two jumps of 50 in 0.6 s: the first apex a quarter of the way in.
    {"jump apex", [] { return JumpBy::create(0.6f, {0, 0}, 50, 2); }, 10, posY, 50.f, false},
    {"jump lands", [] { return JumpBy::create(0.6f, {0, 0}, 50, 2); }, 19, posY, 0.f, false},
    {"jump done in place", [] { return JumpBy::create(0.6f, {0, 0}, 50, 2); }, 37, posY, 0.f, true},
    {"fade to", [] { return FadeTo::create(0.2f, 55); }, 7, opacity, 155.f, false},
    {"fade out", [] { return FadeOut::create(0.1f); }, 7, opacity, 0.f, true},
    {"tint to", [] { return TintTo::create(0.2f, 200, 0, 100); }, 13, red, 200.f, true},
    {"tint by clamps at 255", [] { return TintBy::create(0.2f, 200, -200, 0); }, 13, red, 255.f, true},
    {"tint by clamps at 0", [] { return TintBy::create(0.2f, 200, -200, 0); }, 13, green, 0.f, true},
    {"zero-duration move lands in its first frame", [] { return MoveBy::create(0.f, {1, -5}); }, 1, posY, -5.f, true},
    {"hide", [] { return Hide::create(); }, 1, visible, 0.f, true},
    {"show after delay", [] { return Sequence::create(Hide::create(), DelayTime::create(0.2f), Show::create()); }, 12, visible, 0.f, false},
    {"show after delay done", [] { return Sequence::create(Hide::create(), DelayTime::create(0.2f), Show::create()); }, 13, visible, 1.f, true},
    {"rotate to takes the short way", [] { return Sequence::create(RotateBy::create(0.f, 350), RotateTo::create(0.2f, 10)); }, 13, rot, 370.f, true},
};

INSTANTIATE_TEST_SUITE_P(Actions, ActionTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ActionCase>& tp) {
                             // Test names may hold only letters, digits and underscores, so spaces
                             // and signs are replaced. Row names must still differ after that,
                             // since two equal test names are refused.
                             std::string s = tp.param.name;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

class ActionBehaviour : public EngineTest {};

TEST_F(ActionBehaviour, RemoveSelfDropsTheNodeAndItsOtherActions) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    // The removal falls in frame 7, six steps of 1/60 s after time zero, which is the last of the
    // frames run below.
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++calls; }))));
    frames(7);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The repeating action would fire about every three frames, so 30 more frames would add
    // several calls if it were still running. Only the scene and the counter are looked at from
    // here on, not n.
    int before = calls;
    frames(30);
    EXPECT_EQ(calls, before) << "an action of a removed node went on";
}

TEST_F(ActionBehaviour, CallFuncInSequenceFiresOnceInOrder) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    std::string order;
    n->runAction(Sequence::create(CallFunc::create([&] { order += "a"; }), DelayTime::create(0.1f),
                                  CallFunc::create([&] { order += "b"; })));
    // The delay ends in frame 7. The frames left over would show a callback that fires a second
    // time.
    frames(30);
    EXPECT_EQ(order, "ab");
}

TEST_F(ActionBehaviour, AnimateShowsEachFrameForItsTime) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Starts with the picture that comes second in the animation, so the switch in the first frame
    // can be seen.
    Sprite* s = Sprite::create("Computer_btn1.png");
    scene->addChild(s);
    s->runAction(Animate::create({"Computer_btn2.png", "Computer_btn1.png"}, 0.15f));
    // The first picture is put on at time zero and does not wait for 0.15 s to pass.
    frames(1);
    EXPECT_EQ(s->getFileName(), "Computer_btn2.png");
    frames(9);  // 0.15 s after time zero
    EXPECT_EQ(s->getFileName(), "Computer_btn1.png");
    EXPECT_TRUE(s->isRunningAnyAction());
    // The last picture is held for its full time too: the action ends 0.3 s after time zero, in
    // frame 19, not when that picture appears.
    frames(9);
    EXPECT_FALSE(s->isRunningAnyAction());
}

TEST_F(ActionBehaviour, ConcurrentMovesAddUp) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.2f, {10, 0}));
    n->runAction(MoveBy::create(0.2f, {0, 10}));
    // Each move has to add its own change to where the node is now. If each set a position worked
    // out from its start, the later one would undo the other's axis and leave it at 0. Both end in
    // frame 13, so 20 frames also show that nothing is added after the end.
    frames(20);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 10, 1e-4);
}

}  // namespace
