// The back key on every navigation screen, and the choosers' layouts on a
// 4:3 and a wide screen.
#include <ostream>
#include <string>
#include <vector>

#include "tests/navigation/NavTest.h"

using namespace navtest;

namespace {

// Plays short scripts against a headless run and checks the trace: what the back key does on each
// navigation screen, and where the choosers put their pictures. Back-key cases start directly on a
// screen, so the screen's own cut and the launch lines come first in the trace and are skipped by
// time or listed as expected. Layout cases dump the node tree and compare positions in the layer's
// own units, with the layer's scale checked separately. The case structs feed the parameterised
// tests, one run per row.
struct BackCase {
    const char* screen;
    const char* leadsTo;  // "" stays
    const char* host;     // host method asked for, "" none
    bool click;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.screen; }

class BackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKey, LeadsWhereTheNavigationMapSaysAtOnce) {
    const BackCase& c = GetParam();
    // Other keys and key presses do nothing; only the release of back acts.
    auto r = testsupport::run("wait 1\nkey other\nwait 0.1\nkey back\nwait 0.1\n",
                              startOn(c.screen, {"sublevel=2", "isPlayArea=1", "Main_Level=3"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Reading from 0.5 s leaves out the launch and the cut to the screen under test, while the
    // back key comes after 1.1 s. The whole list is compared, so an extra sound, scene or host
    // call fails as surely as a missing one.
    auto lines = events(r, {"sound", "scene", "host"}, 0.5);
    std::vector<std::string> expected;
    if (c.click) {
        expected.push_back("sound stopall");
        expected.push_back("sound play Button_Clik.mp3");
    }
    // Order matters: the sounds come first, then the host call, then the scene. An empty string
    // adds no line, so the title screen expects two sounds and FinishApp with no scene.
    if (*c.host) expected.push_back(std::string("host ") + c.host);
    if (*c.leadsTo) expected.push_back(std::string("scene ") + c.leadsTo + " cut");
    EXPECT_EQ(lines, expected);
    if (*c.leadsTo) {
        // Exact equality of the two times means the scene is replaced in the same frame as the
        // click. A move put off by even one frame would show a later time.
        EXPECT_EQ(timeOf(r, "scene", c.leadsTo), timeOf(r, "sound", "stopall", 0.5)) << "no transition";
    }
}

// The screen name becomes the test name, so each row needs its own screen and a name made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, BackKey,
                         ::testing::Values(BackCase{"Start_Screen", "", "FinishApp", true},
                                           BackCase{"Level_Screen", "Start_Screen", "", true},
                                           BackCase{"Hexa_Level", "Level_Screen", "", true},
                                           BackCase{"Jigsaw_Screen", "Level_Screen", "", true},
                                           BackCase{"Magic_Level", "Level_Screen", "", true},
                                           BackCase{"Color_Level", "Level_Screen", "", true},
                                           BackCase{"Music_Level", "Level_Screen", "", true}),
                         [](const ::testing::TestParamInfo<BackCase>& i) { return std::string(i.param.screen); });

TEST(BackKey, IgnoredOnTheLoadingScreen) {
    // Launch and wait 1 s: still on the loading screen, which hears nothing.
    auto r = testsupport::run("wait 1\nkey back\nwait 0.1\nkey back\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The full scene list is compared: neither press cuts the loading screen short or adds a
    // scene.
    EXPECT_EQ(r.scenes(), std::vector<std::string>{"Splash_Screen cut"});
    EXPECT_EQ(events(r, {"sound", "host"}, 0.5), std::vector<std::string>{});
}

TEST(BackKey, BeatsAPendingMove) {
    // Pressed within the 0.5 s of a corner button or 0.4 s of a thumbnail
    // tap, the back key leaves at once and the pending move never comes.
    struct Case {
        const char* screen;
        const char* touch;
        const char* leadsTo;
    } cases[] = {{"Level_Screen", "tap 60 710\n", "Start_Screen cut"},
                 {"Level_Screen", "tap 512 400\n", "Start_Screen cut"},
                 {"Color_Level", "tap 60 710\n", "Level_Screen cut"},
                 {"Color_Level", "tap 512 400\n", "Level_Screen cut"},
                 {"Start_Screen", "tap 332 284\n", ""}};
    for (const Case& c : cases) {
        // Back comes 0.2 s after the touch, before either the 0.4 s or the 0.5 s wait is over. The
        // closing 1.5 s is long enough for a move that was still pending to show up in the trace.
        auto r = testsupport::run(std::string("wait 0.1\n") + c.touch + "wait 0.2\nkey back\nwait 1.5\n",
                                  startOn(c.screen, {"sublevel=1"}));
        ASSERT_EQ(r.status, 0) << r.err;
        // The first two scenes are the launch and the cut to the starting screen. What follows
        // must be the single move that won, so a late second move makes the list too long.
        std::vector<std::string> expected = {"Splash_Screen cut", std::string(c.screen) + " cut"};
        if (*c.leadsTo) expected.push_back(c.leadsTo);
        else expected.push_back("Level_Screen fade 0.7");  // the title stays, its play button still leads on
        EXPECT_EQ(r.scenes(), expected) << c.screen << " " << c.touch;
        // The request goes out only when an item opens, 0.4 s after its tap, so leaving at 0.2 s
        // must also drop the request.
        EXPECT_EQ(r.count("host", "showFullAd"), 0u) << "no advertisement for an item never opened";
    }
}

// ---- layouts ---------------------------------------------------------------------

struct LayoutCase {
    const char* screen;
    const char* size;
    const char* corner;
    // In the layer's own units, before its scale is applied. On a wide screen it is negative,
    // because the squeeze pulls it back into view.
    float cornerX;
    // Compared as the text the dump prints, "x,y" with three decimals, so a row must use that
    // exact form.
    const char* layerScale;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.screen << " " << c.size; }

class ChooserLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ChooserLayout, BackgroundTitleCornerButtonAndTheRow) {
    const LayoutCase& c = GetParam();
    auto r = testsupport::run("wait 0.1\ndump\n", startOn(c.screen, {"sublevel=1"}, {"--size", c.size}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = chooserView(r.dump());
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.screen.kind, c.screen);
    EXPECT_EQ(v.screen.get("scale"), c.layerScale);
    // Stops the test here if the count is off, since the lines below index the pictures 0 to 2.
    ASSERT_EQ(v.pictures.size(), 3u);
    EXPECT_EQ(v.pictures[0].get("image"), "Velmira_Bg.png");
    // 512 is the centre about which the layer is squeezed, so the background and title keep this x
    // on both screen shapes and only the corner button moves.
    EXPECT_FLOAT_EQ(v.pictures[0].x(), 512);
    EXPECT_FLOAT_EQ(v.pictures[0].y(), 384);
    EXPECT_EQ(v.pictures[1].get("image"), "Title.png");
    EXPECT_FLOAT_EQ(v.pictures[1].x(), 512);
    EXPECT_FLOAT_EQ(v.pictures[1].y(), 674);
    EXPECT_EQ(v.pictures[1].get("scale"), "0.800,0.800");
    EXPECT_EQ(v.pictures[2].get("image"), c.corner);
    EXPECT_FLOAT_EQ(v.pictures[2].x(), c.cornerX);
    EXPECT_FLOAT_EQ(v.pictures[2].y(), 710);
    for (auto& p : v.pictures) EXPECT_EQ(p.get("z"), "0");
    // The scroller's z of 2 against 0 for the pictures puts the row of pages in front of the
    // background, title and button.
    EXPECT_EQ(v.scroller.get("z"), "2");
    EXPECT_EQ(v.scroller.get("scale"), "1.000,1.000");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ChooserLayout,
    ::testing::Values(LayoutCase{"Level_Screen", "1024x768", "Home.png", 60, "1.000,1.000"},
                      LayoutCase{"Level_Screen", "1280x720", "Home.png", -107, "0.750,1.000"},
                      LayoutCase{"Jigsaw_Screen", "1024x768", "level.png", 60, "1.000,1.000"},
                      LayoutCase{"Music_Level", "1920x1080", "level.png", -107, "0.750,1.000"}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) {
        std::string s = i.param.size;
        // Level_Screen appears twice, so the size is needed to keep names apart: "1280x720" gives
        // Level_Screen_1280_720. A size without an 'x' would make replace throw.
        return std::string(i.param.screen) + "_" + s.replace(s.find('x'), 1, "_");
    });

TEST(WideScreen, CornerButtonStillAnswersNearTheLeftEdge) {
    // At x -107 in the squeezed layer the button is drawn at 512 - 619 * 0.75 = 47.75.
    auto r = testsupport::run("wait 0.1\ntap 47.75 710\nwait 1\n",
                              startOn("Hexa_Level", {"sublevel=1"}, {"--size", "1280x720"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("scene", "Level_Screen fade 0.7"), 1u);
    // Touches are logged in the layer's own space.
    EXPECT_TRUE(r.has("log", "Vec2(-107.00,710.00)"));
}

TEST(WideScreen, LoadingAndTitleScreensSqueeze) {
    // The second size is only a little wider than 4:3 (1.43 against 1.33) yet must give the same
    // scales as 16:9, so the squeeze is a fixed step and not worked out from the ratio.
    for (const char* size : {"1280x720", "1000x700"}) {
        auto splash = testsupport::run("dump\n", {"--size", size});
        ASSERT_EQ(splash.status, 0) << splash.err;
        EXPECT_EQ(splash.dump()[0].get("scale"), "0.750,1.000") << size;
        auto title = testsupport::run("dump\n", {"--size", size, "--start", "Start_Screen"});
        EXPECT_EQ(title.dump()[0].get("scale"), "0.800,1.050") << size;
    }
    // 2048x1536 is 4:3 at twice the design size: the shape decides the squeeze, not the number of
    // pixels.
    auto narrow = testsupport::run("dump\n", {"--size", "2048x1536", "--start", "Start_Screen"});
    EXPECT_EQ(narrow.dump()[0].get("scale"), "1.000,1.000");
}

}  // namespace
