// The paged scroller, driven through the activity chooser's eight pages
// (pages 364 units apart, the current one at x 512): swipes, the page-turn
// threshold, the ends of the row, the first page and the wide-screen release.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "engine/Array.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "screens/navigation/ScrollLayer.h"
#include "tests/navigation/NavTest.h"

using namespace navtest;

namespace {

constexpr float kPage = 364;

std::vector<std::string> chooserArgs(int firstPage, const char* size = "1024x768") {
    return startOn("Level_Screen", {"Main_Level=" + std::to_string(firstPage)}, {"--size", size});
}

struct SwipeCase {
    const char* name;
    int page;         // page shown first
    float fromX, toX;  // world x of the press and of the release
    bool turns;       // click and a page change
    int pageAfter;
    const char* size;
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipe, TurnsOnlyBeyondASeventhOfThePage) {
    const SwipeCase& c = GetParam();
    std::string script = "wait 0.1\n" + swipe(c.fromX, c.toX, 250) + "state\nwait 0.4\ndump\n";
    auto r = testsupport::run(script, chooserArgs(c.page, c.size));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), c.turns ? 1u : 0u);
    // The page changes at once, not at the end of the slide.
    EXPECT_EQ(r.state()["currentScreen"], c.pageAfter);
    auto v = chooserView(r.dump());
    ASSERT_TRUE(v.ok);
    EXPECT_FLOAT_EQ(v.scroller.x(), (1 - c.pageAfter) * kPage) << "the row comes to rest on the current page";
    EXPECT_EQ(v.enlarged(), std::vector<std::string>{"Main_Thumb_" + std::to_string(c.pageAfter) + ".png"});
    EXPECT_EQ(r.count("scene"), 2u) << "a swipe opens nothing";
    EXPECT_EQ(r.count("sound", "btn.mp3"), 0u) << "and is no thumbnail tap";
}

// On a wide screen the chooser is squeezed to 0.75 about x 512 and the release
// is measured in its space against a press taken in world units, so the
// travel grows by (x - 512) * (1 / 0.75 - 1): a 60-unit swipe on the right
// side stays put, a 40-unit one on the left turns the page.
INSTANTIATE_TEST_SUITE_P(
    Cases, Swipe,
    ::testing::Values(SwipeCase{"LeftBy60", 1, 600, 540, true, 2, "1024x768"},
                      SwipeCase{"LeftByExactly52", 1, 600, 548, false, 1, "1024x768"},
                      SwipeCase{"LeftBy53", 1, 600, 547, true, 2, "1024x768"},
                      SwipeCase{"RightBy60", 2, 400, 460, true, 1, "1024x768"},
                      SwipeCase{"RightByExactly52", 2, 400, 452, false, 2, "1024x768"},
                      SwipeCase{"RightOnTheFirstPage", 1, 300, 700, false, 1, "1024x768"},
                      SwipeCase{"LeftOnTheLastPage", 8, 700, 300, false, 8, "1024x768"},
                      SwipeCase{"LongLeftTurnsOnePage", 3, 900, 100, true, 4, "1024x768"},
                      SwipeCase{"NoMovement", 1, 700, 700, false, 1, "1024x768"},
                      SwipeCase{"WideLeftBy60OnTheRightStays", 2, 900, 840, false, 2, "1280x720"},
                      SwipeCase{"WideLeftBy40OnTheLeftTurns", 2, 200, 160, true, 3, "1280x720"},
                      SwipeCase{"WideRightBy60OnTheLeftStays", 2, 124, 184, false, 2, "1280x720"}),
    [](const ::testing::TestParamInfo<SwipeCase>& i) { return std::string(i.param.name); });

TEST(Scroller, RowSlidesToTheNextPageIn03Seconds) {
    // Released 60 units left of the press, the row stands at -60 and slides
    // to -364 in 0.3 s: done in the 19th frame after the release.
    std::string script = "wait 0.1\n" + swipe(600, 540) + "dump\nwait 0.15\ndump\nwait 0.15\ndump\nwait 0.0167\ndump\n";
    auto r = testsupport::run(script, chooserArgs(1));
    ASSERT_EQ(r.status, 0) << r.err;
    auto all = dumps(r);
    ASSERT_EQ(all.size(), 4u);
    std::vector<float> xs;
    for (auto& d : all) xs.push_back(chooserView(d).scroller.x());
    EXPECT_FLOAT_EQ(xs[0], -60.f) << "the row followed the finger";
    EXPECT_LT(xs[1], xs[0]);
    EXPECT_GT(xs[1], -kPage);
    EXPECT_LT(xs[2], xs[1]);
    EXPECT_GT(xs[2], -kPage) << "not there after 18 frames";
    EXPECT_FLOAT_EQ(xs[3], -kPage);
    EXPECT_EQ(chooserView(all[1]).enlarged(), std::vector<std::string>{"Main_Thumb_2.png"})
        << "the enlargement moves as soon as the slide starts";
}

TEST(Scroller, TheRowFollowsTheFingerButNotPastEitherEnd) {
    struct Case {
        int page;
        float fromX, toX;
        float rowX;  // while the finger is still down
    } cases[] = {
        {1, 600, 450, -150},             // follows to the left
        {1, 400, 550, 0},                // not before the first page
        {8, 600, 450, -7 * kPage},       // not past the last page
        {8, 450, 600, -7 * kPage + 150}, // but back from it
        {4, 500, 580, -3 * kPage + 80},
    };
    for (const Case& c : cases) {
        std::string script = "wait 0.1\n" + engine::format("down %g 300\nmove %g 300\ndump\nup %g 300\n",
                                                           static_cast<double>(c.fromX), static_cast<double>(c.toX),
                                                           static_cast<double>(c.toX));
        auto r = testsupport::run(script, chooserArgs(c.page));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_FLOAT_EQ(chooserView(r.dump()).scroller.x(), c.rowX) << "page " << c.page << " " << c.fromX << "->" << c.toX;
        EXPECT_EQ(r.count("log", "Come....A"), 1u);
        EXPECT_EQ(r.count("log", "Come....B"), 1u);
    }
}

TEST(Scroller, AtTheEndsTheReleaseSlidesBackSilently) {
    // A tap without movement also runs a 0.3 s move to where the row already is.
    std::string script = "wait 0.1\ndown 300 300\nmove 700 300\nup 700 300\ndump\nwait 0.2\ndump\nwait 0.2\ndump\n";
    auto r = testsupport::run(script, chooserArgs(1));
    ASSERT_EQ(r.status, 0) << r.err;
    auto all = dumps(r);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(chooserView(all[0]).scroller.actions(), 1) << "the slide back runs";
    EXPECT_EQ(chooserView(all[1]).scroller.actions(), 1);
    EXPECT_EQ(chooserView(all[2]).scroller.actions(), 0);
    for (auto& d : all) EXPECT_FLOAT_EQ(chooserView(d).scroller.x(), 0.f);
    EXPECT_EQ(sounds(r, 0.05), std::vector<std::string>{}) << "no click";
}

TEST(Scroller, SetToPageEightStandsThereFromTheFirstFrame) {
    auto r = testsupport::run("wait 0.0167\ndump\n", chooserArgs(8));
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = chooserView(r.dump());
    ASSERT_TRUE(v.ok);
    EXPECT_FLOAT_EQ(v.scroller.x(), -7 * kPage);
    EXPECT_EQ(v.enlarged(), std::vector<std::string>{"Main_Thumb_8.png"});
    EXPECT_EQ(r.state().size(), 0u);
    auto again = testsupport::run("wait 0.0167\nstate\n", chooserArgs(8));
    EXPECT_EQ(again.state()["currentScreen"], 8);
}

TEST(Scroller, PagesStandInARowEarlierOnesInFront) {
    auto r = testsupport::run("wait 0.1\ndump\n", chooserArgs(1));
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = chooserView(r.dump());
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.scroller.get("z"), "2") << "above the chooser's own pictures";
    EXPECT_FLOAT_EQ(v.scroller.x(), 0.f);
    ASSERT_EQ(v.pages.size(), 8u);
    for (int j = 1; j <= 8; ++j) {
        NodeLine p = v.page("Main_Thumb_" + std::to_string(j) + ".png");
        ASSERT_FALSE(p.kind.empty()) << j;
        EXPECT_FLOAT_EQ(p.x(), kPage * static_cast<float>(j - 1) + 512) << j;
        EXPECT_FLOAT_EQ(p.y(), 330) << j;
        EXPECT_EQ(p.get("anchor"), "0.50,0.50");
        EXPECT_EQ(p.get("z"), std::to_string(9 - j)) << j;
        float scale = j == 1 ? 1.2f : 1.f;
        EXPECT_FLOAT_EQ(p.scaleX(), scale) << j;
        EXPECT_FLOAT_EQ(p.scaleY(), scale) << j;
    }
    // Drawing order: the later pages first, page 1 last (in front).
    EXPECT_EQ(v.pages.front().get("image"), "Main_Thumb_8.png");
    EXPECT_EQ(v.pages.back().get("image"), "Main_Thumb_1.png");
    std::vector<std::string> logs;
    for (auto& l : r.find("log", "Come")) logs.push_back(l.details);
    std::vector<std::string> expected = {"Come init"};
    for (int i = 0; i < 8; ++i) expected.push_back("Come in " + std::to_string(i));
    EXPECT_EQ(logs, expected);
}

// The scroller on its own, in process: the enable switch, the row limit, a
// delayed move.
class ScrollerUnit : public EngineTest {
protected:
    playroom::ScrollLayer* make(int count) {
        engine::Array* pages = engine::Array::createWithCapacity(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) pages->addObject(engine::Sprite::create("Main_Thumb_1.png"));
        return playroom::ScrollLayer::create(pages, 660, 512, 330);
    }
    void touch(engine::EventDispatcher::TouchPhase phase, float x, float y) {
        engine::EventDispatcher::get().dispatchTouch(phase, 0, engine::Director::getInstance()->convertToUI({x, y}));
    }
    void TearDown() override {
        isScrollViewTouch = 0;
        currentScreen = 1;
        EngineTest::TearDown();
    }
};

TEST_F(ScrollerUnit, IgnoresTouchesWhileSwitchedOff) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* owner = engine::Layer::create();
    scene->addChild(owner);
    playroom::ScrollLayer* s = make(5);
    ASSERT_NE(s, nullptr);
    owner->addChild(s, 2);
    engine::Director::getInstance()->runWithScene(scene);
    isScrollViewTouch = 0;
    frames(1);
    using P = engine::EventDispatcher::TouchPhase;
    touch(P::Began, 700, 300);
    touch(P::Moved, 400, 300);
    frames(1);
    EXPECT_FLOAT_EQ(s->getPositionX(), 0.f);
    touch(P::Ended, 400, 300);
    frames(30);
    EXPECT_EQ(currentScreen, 1);
    EXPECT_FLOAT_EQ(s->getPositionX(), 0.f);
    EXPECT_EQ(std::count(traceLines.begin(), traceLines.end(), "log Come....A"), 1) << "the touch is still claimed";
    for (auto& l : traceLines) EXPECT_EQ(l.rfind("sound", 0), std::string::npos) << l;

    isScrollViewTouch = 1;
    touch(P::Began, 700, 300);
    touch(P::Moved, 400, 300);
    touch(P::Ended, 400, 300);
    EXPECT_EQ(currentScreen, 2) << "switched on, the same swipe turns the page";
}

TEST_F(ScrollerUnit, HoldsAtMostAHundredPages) {
    EXPECT_NE(make(100), nullptr);
    EXPECT_EQ(make(101), nullptr);
    playroom::ScrollLayer* empty = make(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPageCount(), 0);
    EXPECT_EQ(empty->getPageWidth(), 364);
}

TEST_F(ScrollerUnit, MoveToPageWaitsThenSlides) {
    engine::Scene* scene = engine::Scene::create();
    playroom::ScrollLayer* s = make(5);
    scene->addChild(s);
    engine::Director::getInstance()->runWithScene(scene);
    s->moveToPage(3, 0.5f, 0.3f);
    EXPECT_EQ(currentScreen, 3) << "at once";
    wait(0.5);
    EXPECT_FLOAT_EQ(s->getPositionX(), 0.f) << "still waiting";
    wait(0.1);
    EXPECT_LT(s->getPositionX(), 0.f);
    EXPECT_GT(s->getPositionX(), -2 * kPage);
    wait(0.3);
    EXPECT_FLOAT_EQ(s->getPositionX(), -2 * kPage);
    frames(1);
    EXPECT_FLOAT_EQ(s->getPage(2)->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(s->getPage(0)->getScaleX(), 1.f);
}

}  // namespace
