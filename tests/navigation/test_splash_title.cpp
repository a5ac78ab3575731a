// The loading screen's wait and dispatch, and the title screen: pictures,
// animations, the play button, touches on the title and the heroine, and the
// exit confirmation on the back key.
#include <ostream>
#include <string>
#include <vector>

#include "tests/navigation/NavTest.h"

using namespace navtest;

namespace {

// ---- loading screen ---------------------------------------------------------

struct DispatchCase {
    const char* name;
    // Shared-state settings as name=value strings, passed to startOn for the loading screen under
    // test.
    std::vector<std::string> sets;
    const char* opens;  // scene line
    bool advert;
    // Expected Computer_Level after the dispatch. Where the case sets no Computer_Level, the
    // expected value is 1.
    int computerLevelAfter;
    bool jingle;  // isPlayArea 0 on creation
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// DispatchCase. It makes a failure show the case name instead of the raw bytes of the struct.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

// Each case starts a loading screen with its own shared state, lets 3 s pass so that the 2.5 s
// wait is certainly over, and then reads both the trace and the state left behind.
TEST_P(Dispatch, OpensWhatTheSharedStateAsksFor2_5SecondsLater) {
    const DispatchCase& c = GetParam();
    auto r = testsupport::run("wait 3\nstate\n", startOn("Splash_Screen", c.sets));
    ASSERT_EQ(r.status, 0) << r.err;
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[2], c.opens);
    expectDelay(r.find("scene")[1].t, r.find("scene")[2].t, 2.5, c.name);
    EXPECT_EQ(r.count("host", "showFullAd"), c.advert ? 1u : 0u);
    if (c.advert) {
        // Collecting starts at the time of the scene change, so the host call has to carry that
        // same time and stand before the scene line to come out in front.
        auto order = events(r, {"host", "scene"}, r.find("scene")[2].t);
        EXPECT_EQ(order.front(), "host showFullAd") << "the advertisement is asked for first";
    }
    auto st = r.state();
    EXPECT_EQ(st["isPlayArea"], 0) << "the next visit without a request leads to the title";
    // Only the spelling quiz changes this value: it goes in as 5 and comes out as 1. Mode 4 stays
    // 4, and even the unknown mode 9 is left as it was.
    EXPECT_EQ(st["Computer_Level"], c.computerLevelAfter);
    // The jingle greets only a launch: the run's own launch, plus this
    // loading screen when it was made without a request.
    EXPECT_EQ(r.count("sound", "Velmira_Game.mp3"), c.jingle ? 2u : 1u);
}

// isPlayArea picks the branch: 0 leads to the title, 1 goes by Main_Level and 2 by Computer_Level.
// Of the activities listed here, the jigsaw alone opens without an advertisement. The lambda turns
// the case name into the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dispatch,
    ::testing::Values(
        DispatchCase{"Launch", {"isPlayArea=0"}, "Start_Screen cut", false, 1, true},
        DispatchCase{"ComputerMode1", {"isPlayArea=2", "Computer_Level=1"}, "Computer fade 0.4", true, 1, false},
        DispatchCase{"ComputerMode4", {"isPlayArea=2", "Computer_Level=4"}, "Computer fade 0.4", true, 4, false},
        DispatchCase{"SpellingQuiz", {"isPlayArea=2", "Computer_Level=5"}, "Spelling_View fade 0.4", true, 1, false},
        DispatchCase{"Memory", {"isPlayArea=1", "Main_Level=4", "Computer_Level=3"}, "Memory_View fade 0.5", true, 3, false},
        DispatchCase{"Jigsaw", {"isPlayArea=1", "Main_Level=2"}, "Jigsaw_Screen fade 0.5", false, 1, false},
        // A request that names no activity must not strand the child here.
        DispatchCase{"NoSuchActivity", {"isPlayArea=1", "Main_Level=8"}, "Start_Screen cut", false, 1, false},
        DispatchCase{"NoSuchMode", {"isPlayArea=2", "Computer_Level=9"}, "Start_Screen cut", false, 9, false}),
    [](const ::testing::TestParamInfo<DispatchCase>& i) { return std::string(i.param.name); });

// The waits add up to 2.4 s when the state is read and to 2.6 s at the end, on either side of the
// 2.5 s dispatch. A touch or key that shortened the wait would already have cleared isPlayArea at
// the first point, and one that restarted it would leave the third scene missing at the second.
TEST(LoadingScreen, TouchesAndKeysCannotCutTheWaitShort) {
    auto r = testsupport::run("wait 0.5\nkey back\ntap 512 384\nkey other\nwait 1.9\nstate\nwait 0.2\n",
                              startOn("Splash_Screen", {"isPlayArea=1", "Main_Level=7"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("scene"), 3u);
    EXPECT_EQ(r.scenes().back(), "Music_Level fade 0.5");
    expectDelay(r.find("scene")[1].t, r.find("scene")[2].t, 2.5, "the wait is whole");
    EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), 0u) << "the back key is ignored";
    EXPECT_EQ(r.count("sound", "stopall"), 0u);
    // The logged position shows that the tap did arrive, so the unchanged wait is not just the
    // result of a lost touch.
    EXPECT_TRUE(r.has("log", "Vec2(512.00,384.00)"));
    EXPECT_EQ(r.state()["isPlayArea"], 1) << "still waiting at 2.4 s";
}

TEST(LoadingScreen, CardGrowsFromNothingOverTurningRays) {
    auto r = testsupport::run("dump\nwait 0.5\ndump\nwait 1.5\ndump\n", startOn("Splash_Screen"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto all = dumps(r);
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(all[0].size(), 4u);
    EXPECT_EQ(all[0][0].kind, "Splash_Screen");
    const char* images[] = {"Velmira_Bg.png", "rays.png", "Title.png"};
    for (int i = 0; i < 3; ++i) {
        const NodeLine& n = all[0][static_cast<size_t>(i + 1)];
        EXPECT_EQ(n.get("image"), images[i]);
        EXPECT_FLOAT_EQ(n.x(), 512);
        EXPECT_FLOAT_EQ(n.y(), 384);
        EXPECT_EQ(n.get("z"), "0");
    }
    EXPECT_EQ(all[0][3].get("scale"), "0.000,0.000") << "the title starts from nothing";
    EXPECT_EQ(all[0][2].actions(), 1);
    // Half a second in: half grown; the rays a sixteenth of a turn on.
    EXPECT_NEAR(all[1][3].scaleX(), 0.5f, 0.02f);
    EXPECT_NEAR(all[1][2].rotation(), 22.5f, 0.8f);
    // Two seconds in: breathing between 0.99 and 1 vertically, full width.
    EXPECT_FLOAT_EQ(all[2][3].scaleX(), 1.f);
    EXPECT_GE(all[2][3].scaleY(), 0.99f);
    EXPECT_LE(all[2][3].scaleY(), 1.f);
}

// ---- title screen --------------------------------------------------------------

TEST(TitleScreen, PicturesInTheirPlaces) {
    struct Pic {
        const char* image;
        float x, y;
        const char* scale;
    } expected[] = {
        {"Velmira_Bg.png", 512, 384, "1.000,1.000"}, {"cloud.png", 1000, 650, "1.000,1.000"},
        {"cloud.png", 1500, 400, "1.000,1.000"},     {"rays.png", 512, 384, "1.000,1.000"},
        {"Velmira.png", 782, 284, "1.000,1.000"},    {"Close_Eye.png", 780, 475, "1.000,1.000"},
        {"Play_Butn.png", 332, 284, "1.000,1.000"},  {"Title.png", 332, 534, "1.000,1.000"},
    };
    // Both values are deliberately different from what is checked at the end, so finding 1 and 0
    // there proves that the title screen resets them.
    auto r = testsupport::run("dump\nstate\n", startOn("Start_Screen", {"Main_Level=6", "isPlayArea=2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    ASSERT_EQ(d.size(), 9u);
    EXPECT_EQ(d[0].kind, "Start_Screen");
    for (size_t i = 0; i < 8; ++i) {
        const NodeLine& n = d[i + 1];
        EXPECT_EQ(n.get("image"), expected[i].image) << i;
        EXPECT_FLOAT_EQ(n.x(), expected[i].x) << expected[i].image;
        EXPECT_FLOAT_EQ(n.y(), expected[i].y) << expected[i].image;
        EXPECT_EQ(n.get("scale"), expected[i].scale) << expected[i].image;
        EXPECT_EQ(n.get("z"), "0");
    }
    // Everything but the background and the heroine is animated.
    for (size_t i : {2u, 3u, 4u, 6u, 7u, 8u}) EXPECT_EQ(d[i].actions(), 1) << d[i].get("image");
    // Index 1 is the background and index 5 the heroine. Her closed eyes are a separate picture at
    // index 6, which carries the blinking.
    EXPECT_EQ(d[1].actions(), 0);
    EXPECT_EQ(d[5].actions(), 0);
    auto st = r.state();
    EXPECT_EQ(st["Main_Level"], 1) << "the chooser opened from here starts on page 1";
    EXPECT_EQ(st["isPlayArea"], 0);
}

TEST(TitleScreen, HeroineBlinksTitleHopsCloudsDrift) {
    // Frame 1 (t 0.017) starts every animation.
    auto r = testsupport::run(
        "wait 0.1\ndump\nwait 0.2\ndump\nwait 1.25\ndump\nwait 1.75\ndump\nwait 0.2\ndump\nwait 2.9\ndump\n",
        startOn("Start_Screen"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto all = dumps(r);
    ASSERT_EQ(all.size(), 6u);
    // The picture shows closed eyes, so visible means that she is blinking.
    auto eyes = [&](size_t k) { return all[k][6].visible(); };
    EXPECT_TRUE(eyes(0)) << "0.1 s: closed";
    EXPECT_FALSE(eyes(1)) << "0.3 s: open";
    EXPECT_TRUE(eyes(3)) << "3.3 s: closed again (every 3.2 s)";
    EXPECT_FALSE(eyes(4)) << "3.5 s: open";
    // 1.55 s: the top of the first hop, 50 units up.
    EXPECT_NEAR(all[2][8].y(), 584, 1.0);
    // The second cloud starts right of the screen and comes in: at 3.3 s it
    // has gone 3.3/6 of the way to x 0.
    EXPECT_NEAR(all[3][3].x(), 1500 * (1 - 3.283f / 6), 3);
    // The position expected above is about 679: 3.283 s is 3.3 s less the first frame, in which
    // the drift starts. At 250 units a second one frame is about 4 units, so the tolerance of 3
    // notices a start that is a frame off.
    EXPECT_LT(all[3][3].x(), 1024);
    // 6.4 s: it has turned round and drifts back, mirrored.
    EXPECT_FLOAT_EQ(all[5][3].scaleX(), -1.f);
    EXPECT_GT(all[5][3].x(), 0);
    EXPECT_FLOAT_EQ(all[5][2].scaleX(), 1.f) << "the first cloud is still on its way out";
}

// The second tap falls within the 0.5 s between the press and the chooser. It clicks again, but it
// neither restarts the delay nor opens a second chooser.
TEST(TitleScreen, PlayButtonOpensTheChooserOnce) {
    auto r = testsupport::run("wait 0.1\ntap 332 284\nwait 0.1\ntap 332 284\nwait 0.1\ndump\nwait 1\n",
                              startOn("Start_Screen"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), 2u);
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Splash_Screen cut", "Start_Screen cut", "Level_Screen fade 0.7"}));
    expectDelay(timeOf(r, "sound", "Button_Clik.mp3"), timeOf(r, "scene", "Level_Screen"), 0.5, "first press to chooser");
    EXPECT_GT(r.dump()[7].scaleX(), 1.02f) << "the button pulses towards 1.12";
}

TEST(TitleScreen, OnlyTheReleaseOnThePlayButtonCounts) {
    struct Case {
        const char* script;
        bool opens;
    } cases[] = {
        {"down 800 650\nmove 500 400\nup 332 284\n", true},  // a drag that ends on the button
        {"down 332 284\nup 800 650\n", false},               // pressed on it, released elsewhere
        {"tap 100 100\n", false},
    };
    for (const Case& c : cases) {
        // The leading literal has to be a std::string, since two character pointers cannot be
        // added. The final second outlasts the 0.5 s delay, so a chooser that was going to open
        // would be in the trace.
        auto r = testsupport::run(std::string("wait 0.1\n") + c.script + "wait 1\n", startOn("Start_Screen"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.count("scene", "Level_Screen fade 0.7"), c.opens ? 1u : 0u) << c.script;
        EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), c.opens ? 1u : 0u) << c.script;
    }
}

TEST(TitleScreen, TitleWigglesAndTheHeroineSpeaks) {
    // The title: the wiggle and the title sound; the heroine: the sound only.
    auto r = testsupport::run("wait 0.1\ntap 332 534\nwait 0.1\ndump\nwait 0.8\ndump\ntap 782 200\nwait 0.1\ndump\n",
                              startOn("Start_Screen"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sounds(r, 0.05), (std::vector<std::string>{"stopall", "play Title_Sound.mp3", "stopall",
                                                         "play Title_Sound.mp3"}))
        << "each touch cuts off the sound still playing";
    auto all = dumps(r);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_LT(all[0][8].rotation(), -2.f) << "turning towards -5";
    EXPECT_EQ(all[0][8].actions(), 2) << "hop and wiggle";
    EXPECT_FLOAT_EQ(all[1][8].rotation(), 0.f) << "back upright after 0.8 s";
    EXPECT_EQ(all[1][8].actions(), 1);
    EXPECT_EQ(all[2][5].actions(), 0) << "the heroine does not move";
    EXPECT_FLOAT_EQ(all[2][8].rotation(), 0.f);
}

// The key is pressed twice to show that the first request does not use it up: each press gives the
// full sequence again.
TEST(TitleScreen, BackKeyAsksForTheExitConfirmation) {
    auto r = testsupport::run("wait 0.1\nkey back\nwait 0.1\nkey back\nwait 1\n", startOn("Start_Screen"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("scene"), 2u) << "the title stays";
    EXPECT_EQ(events(r, {"sound", "host", "log"}, 0.05),
              (std::vector<std::string>{"sound stopall", "sound play Button_Clik.mp3", "host FinishApp", "log ExitPopUp",
                                        "sound stopall", "sound play Button_Clik.mp3", "host FinishApp",
                                        "log ExitPopUp"}));
    // A host without the method: the click, and nothing else.
    auto lacking = testsupport::run("wait 0.1\nkey back\nwait 0.1\n", startOn("Start_Screen", {}, {"--host-lacks", "FinishApp"}));
    ASSERT_EQ(lacking.status, 0) << lacking.err;
    // The ExitPopUp log line is absent as well, so it is written only when the host has the
    // method.
    EXPECT_EQ(events(lacking, {"sound", "host", "log"}, 0.05),
              (std::vector<std::string>{"sound stopall", "sound play Button_Clik.mp3"}));
}

}  // namespace
