// The game's own leave question in process, over the title screen: only a
// door held for about a second leaves; a tap, a key, the play button, a tap
// beside the card or a finger taken away all stay; nothing reaches the
// title below while it is shown, and it is shown once.
#include <functional>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Host.h"
#include "app/LeaveQuestion.h"
#include "app/Navigation.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "tests/support/Playroom.h"

using namespace engine;
using Phase = EventDispatcher::TouchPhase;

namespace {

// Counts lines, not occurrences: a line that holds the needle twice adds one.
size_t countOf(const std::vector<std::string>& lines, const std::string& needle) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.find(needle) != std::string::npos;
    return n;
}

// Records how often the game asks to be closed, and answers true to every method, so no caller
// sees a failed call.
class CountingHost : public playroom::Host {
public:
    int finishApp = 0;
    bool callStaticVoid(const std::string& method) override {
        if (method == "FinishApp") ++finishApp;
        return true;
    }
};

// Starts each test with the question open over the title screen. Its callback only counts in
// `left`, so the title keeps running and can be checked after a yes.
class LeaveQuestionTest : public EngineTest {
public:
    CountingHost host;
    int left = 0;

    void SetUp() override {
        EngineTest::SetUp();
        playroom::setHost(&host);
        Director::getInstance()->runWithScene(playroom::createScreenScene("Start_Screen"));
        frames(2);
        playroom::askToLeave([this] { ++left; });
        frames(15);  // the card has popped up
        ASSERT_TRUE(playroom::isLeaveQuestionShown());
    }
    void TearDown() override {
        // The host is a member of this fixture, so the game must let go of the pointer before the
        // fixture is destroyed.
        playroom::setHost(nullptr);
        EngineTest::TearDown();
    }
    using EngineTest::wait;
    // The tests give points with y up, while dispatchTouch takes y down: (790, 150) is sent as
    // (790, 618).
    static Vec2 view(float x, float y) { return {x, 768 - y}; }
    void touch(Phase phase, float x, float y, int finger = 0) {
        EventDispatcher::get().dispatchTouch(phase, finger, view(x, y));
    }
    // Finger down on (x, y), held for `seconds`, then `end` (up or cancelled).
    void hold(float x, float y, double seconds, Phase end = Phase::Ended) {
        touch(Phase::Began, x, y);
        wait(seconds);
        touch(end, x, y);
        // One more frame lets the game act on the release before the test looks.
        frames(1);
    }
};

// Door and play button lie 140 to either side of the screen's centre (512, 384).
constexpr float kDoorX = 652, kDoorY = 384, kPlayX = 372, kPlayY = 384;

TEST_F(LeaveQuestionTest, OnlyTheDoorHeldForASecondLeaves) {
    // `leaves` is whether the callback must run, `stillShown` whether the question stays open. A
    // no closes it without leaving, so both can be false.
    struct Case {
        const char* what;
        std::function<void(LeaveQuestionTest&)> act;
        bool leaves, stillShown;
    } cases[] = {
        {"a click on the door", [](LeaveQuestionTest& t) { t.hold(kDoorX, kDoorY, 1.0 / 60); }, false, true},
        {"the door let go after half a second", [](LeaveQuestionTest& t) { t.hold(kDoorX, kDoorY, 0.5); }, false, true},
        {"the door held, the finger taken away (window lost)",
         [](LeaveQuestionTest& t) { t.hold(kDoorX, kDoorY, 0.8, Phase::Cancelled); }, false, true},
        {"the door held, the finger slides off it",
         [](LeaveQuestionTest& t) {
             // The finger is down for 1.5 s in all but on the door for only 0.5 s, so the time
             // spent off it must not count.
             t.touch(Phase::Began, kDoorX, kDoorY);
             t.wait(0.5);
             t.touch(Phase::Moved, kDoorX + 200, kDoorY);
             t.wait(1.0);
             t.touch(Phase::Ended, kDoorX + 200, kDoorY);
         },
         false, true},
        {"the play button", [](LeaveQuestionTest& t) { t.hold(kPlayX, kPlayY, 1.0 / 60); }, false, false},
        {"beside the card", [](LeaveQuestionTest& t) { t.hold(100, 700, 1.5); }, false, false},
        {"the back key", [](LeaveQuestionTest&) {
             EventDispatcher::get().dispatchKey(KeyCode::Back, true);
             EventDispatcher::get().dispatchKey(KeyCode::Back, false);
         }, false, false},
        {"Return", [](LeaveQuestionTest&) {
             EventDispatcher::get().dispatchKey(KeyCode::Return, true);
             EventDispatcher::get().dispatchKey(KeyCode::Return, false);
         }, false, false},
        {"another key (the Alt of Alt+F4)", [](LeaveQuestionTest&) {
             EventDispatcher::get().dispatchKey(KeyCode::Other, true);
             EventDispatcher::get().dispatchKey(KeyCode::Other, false);
         }, false, true},
        {"the door held for a second", [](LeaveQuestionTest& t) {
             // The finger is never lifted: leaving happens while it is still down, as soon as the
             // hold is long enough. The extra 0.05 s is three frames at 60 per second.
             t.touch(Phase::Began, kDoorX, kDoorY);
             t.wait(playroom::kLeaveHoldSeconds + 0.05);
         }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp once, so each case closes the old question before
        // opening a new one. `left` is not zeroed by this: the case that leaves has to stay last,
        // or the cases after it would find 1.
        TearDown();
        SetUp();
        traceLines.clear();
        c.act(*this);
        frames(2);
        EXPECT_EQ(left, c.leaves ? 1 : 0);
        EXPECT_EQ(playroom::isLeaveQuestionShown(), c.stillShown);
        EXPECT_EQ(host.finishApp, 0) << "the title below heard the key";
        // An answer is logged only when the question closes, and exactly once.
        if (!c.stillShown) {
            EXPECT_EQ(countOf(traceLines, c.leaves ? "log leave? yes" : "log leave? no"), 1u);
        }
        EXPECT_EQ(Director::getInstance()->getRunningScene()->screenName(), "Start_Screen") << "the title stays";
    }
}

TEST_F(LeaveQuestionTest, TheTitleBelowHearsNothingAndASecondAskChangesNothing) {
    // Adding 100 instead of 1 would show in `left` if this second callback ever replaced the first
    // or ran beside it.
    playroom::askToLeave([this] { left += 100; });
    Scene* scene = Director::getInstance()->getRunningScene();
    size_t questions = 0;
    for (Node* n : scene->getChildren()) questions += n->getTag() == playroom::kLeaveQuestionTag;
    EXPECT_EQ(questions, 1u);
    traceLines.clear();
    // The heroine, beside the card: the title would play its sound.
    touch(Phase::Began, 790, 150);
    frames(1);
    EXPECT_EQ(countOf(traceLines, "sound play Title_Sound.mp3"), 0u) << "the heroine heard the touch";
    touch(Phase::Ended, 790, 150);
    // About a second, long enough for a scene change started by the touch to show up in the trace.
    frames(60);
    EXPECT_EQ(countOf(traceLines, "scene "), 0u);
    EXPECT_FALSE(playroom::isLeaveQuestionShown()) << "a tap beside the card is a no";
    EXPECT_EQ(left, 0);
    // Asked again afterwards: shown again, and this time held.
    playroom::askToLeave([this] { ++left; });
    frames(15);
    touch(Phase::Began, kDoorX, kDoorY);
    // 0.6 s is too short and 0.6 + 0.5 = 1.1 s is enough, which brackets the one-second hold.
    wait(0.6);
    EXPECT_EQ(left, 0);
    wait(0.5);
    EXPECT_EQ(left, 1);
    touch(Phase::Ended, kDoorX, kDoorY);
    frames(2);
    // The late release must not run the callback a second time.
    EXPECT_EQ(left, 1) << "left once";
}

}  // namespace
