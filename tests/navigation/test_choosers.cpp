// The activity chooser and the five sub-choosers: the tap rule, what a tap
// opens and when, the home button's pressed flag, the more-apps page, the
// page a sub-chooser opens on, and the advertisement before every item.
#include <ostream>
#include <cmath>
#include <string>
#include <vector>

#include "tests/navigation/NavTest.h"

using namespace navtest;

namespace {

// ---- the tap rule, shared by every chooser ----------------------------------

struct TapCase {
    // Joined to the screen name in failure messages, to tell which of the runs in the double loop
    // failed.
    const char* name;
    float downX, downY, upX, upY;
    // Whether the gesture must count as a tap on the middle thumbnail.
    bool tap;
};

// The central rectangle runs from (347.27, 201.8) to (671.27, 565.8); the
// finger must travel less than 10 units between press and release.
const TapCase kTapCases[] = {
    {"Centre", 512, 400, 512, 400, true},
    {"InsideLowerLeft", 347.3f, 201.9f, 347.3f, 201.9f, true},
    {"InsideUpperRight", 671.2f, 565.7f, 671.2f, 565.7f, true},
    {"LeftOfTheRectangle", 347.2f, 400, 347.2f, 400, false},
    {"RightOfTheRectangle", 671.3f, 400, 671.3f, 400, false},
    {"BelowTheRectangle", 512, 201.7f, 512, 201.7f, false},
    {"AboveTheRectangle", 512, 565.9f, 512, 565.9f, false},
    {"Travel9_9", 500, 400, 509.9f, 400, true},
    {"Travel10", 500, 400, 510, 400, false},
    {"Travel10Diagonal", 500, 400, 506, 408, false},
    {"PressedOutsideReleasedInside", 344, 400, 350, 400, true},
    {"PressedInsideReleasedOutside", 350, 400, 344, 400, false},
};

// The activity chooser and two sub-choosers. The two differ in page count, ten against six, and in
// when they take the chosen item, yet the tap rule must be the same.
const char* const kChoosers[] = {"Level_Screen", "Jigsaw_Screen", "Music_Level"};

TEST(TapRule, CentralRectangleAndLessThanTenUnitsOfTravel) {
    for (const char* screen : kChoosers) {
        for (const TapCase& c : kTapCases) {
            // The run ends 0.1 s after the release, well before the 0.4 s wait of a tap is over,
            // so these runs see the tap's sound and log but no scene change. Travel10Diagonal
            // moves 6 across and 8 up, which is exactly 10 and so too far. The two Pressed rows
            // travel 6 units across the left edge at 347.27 and differ only in direction, which
            // shows that the rectangle is tested at the release point alone.
            std::string script = "wait 0.1\n" +
                                 press(c.downX, c.downY, c.upX, c.upY) + "wait 0.1\n";
            auto r = testsupport::run(script, startOn(screen));
            ASSERT_EQ(r.status, 0) << r.err;
            std::string where = std::string(screen) + " " + c.name;
            EXPECT_EQ(r.count("sound", "play btn.mp3"), c.tap ? 1u : 0u) << where;
            bool activityChooser = std::string(screen) == "Level_Screen";
            EXPECT_EQ(r.count("log", "Press Thumb"), activityChooser && c.tap ? 1u : 0u)
                << where << ": only the activity chooser says so";
            EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), 0u) << where << ": a tap never turns a page";
            // The release point is logged on every chooser, tap or not.
            EXPECT_TRUE(r.has("log", pointLog(c.upX, c.upY))) << where;
        }
    }
}

TEST(TapRule, ThePressPulseIsHeardNotSeen) {
    // The thumbnail runs its 0.9 pulse, but the scroller sets the middle
    // page back to 1.2 after the actions of every frame.
    for (const char* screen : kChoosers) {
        // Main_Level picks the activity chooser's page and sublevel the sub-choosers', so setting
        // both to 2 lets one script serve all three screens.
        auto r = testsupport::run("wait 0.1\ntap 512 400\nwait 0.1\ndump\n", startOn(screen, {"sublevel=2", "Main_Level=2"}));
        ASSERT_EQ(r.status, 0) << r.err;
        auto v = chooserView(r.dump());
        ASSERT_GE(v.pages.size(), 2u) << screen;
        const NodeLine* middle = nullptr;
        // Page j sits at 512 + (j - 1) * 364 in the scroller's space, so page 2 is at 876. The
        // scroller, shifted by -364, brings it to 512 on the screen.
        for (const NodeLine& p : v.pages)
            if (std::fabs(p.x() - (364 + 512)) < 0.01f) middle = &p;
        ASSERT_NE(middle, nullptr) << screen;
        // The dump falls 0.1 s after the tap, while the pulse is still running. The action count
        // is the only sign of it, as the scale below reads the same as without a pulse.
        EXPECT_EQ(middle->actions(), 1) << screen << ": the pulse runs";
        EXPECT_EQ(middle->get("scale"), "1.200,1.200") << screen;
    }
}

TEST(TapRule, AWanderThatComesBackIsATap) {
    // Only the press and the release count, not the way between.
    auto r = testsupport::run("wait 0.1\ndown 500 400\nmove 700 400\nmove 300 400\nup 505 400\nwait 0.1\n",
                              startOn("Hexa_Level", {"sublevel=2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The press at 500 and the release at 505 are 5 units apart, under the limit of 10, and the
    // release is inside the rectangle although the moves to 700 and 300 both left it.
    EXPECT_EQ(r.count("sound", "play btn.mp3"), 1u);
    EXPECT_EQ(r.state().size(), 0u);
}

// ---- the activity chooser ------------------------------------------------------

struct ActivityCase {
    // Counted from 1, and given to the run as Main_Level, so the chooser opens on this page.
    int page;
    const char* opens;
    // True when the activity itself is no chooser and so asks for the advertisement as it opens.
    bool advert;
};
void PrintTo(const ActivityCase& c, std::ostream* os) { *os << c.opens; }

class ChooserPage : public ::testing::TestWithParam<ActivityCase> {};

// A tap on page j stores j, asks the loading screen to open the activity
// 0.4 s later, and 2.5 s after that the activity opens.
TEST_P(ChooserPage, OpensItsActivityThroughTheLoadingScreen) {
    const ActivityCase& c = GetParam();
    // The tap at about 0.1 s leads to the loading screen at 0.5 s and the activity at 3.0 s. The
    // first state, at 0.6 s, therefore shows the request while it is waiting, and the second, at
    // 3.6 s, shows it after it was carried out.
    auto r = testsupport::run("wait 0.1\ntap 512 400\nwait 0.5\nstate\nwait 3\nstate\n",
                              startOn("Level_Screen", {"Main_Level=" + std::to_string(c.page)}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = {"Splash_Screen cut", "Level_Screen cut", "Splash_Screen fade 0.5",
                                         std::string(c.opens) + " fade 0.5"};
    EXPECT_EQ(r.scenes(), expected);
    auto scenes = r.find("scene");
    ASSERT_EQ(scenes.size(), 4u);
    expectDelay(timeOf(r, "log", "Press Thumb"), scenes[2].t, 0.4, "tap to loading screen");
    expectDelay(scenes[2].t, scenes[3].t, 2.5, "loading screen to activity");
    auto states = r.find("state");
    ASSERT_EQ(states.size(), 2u);
    // Looks for both settings as one piece of text, which relies on the state line printing
    // isPlayArea straight after Main_Level.
    EXPECT_NE(states[0].details.find("Main_Level=" + std::to_string(c.page) + " isPlayArea=1"), std::string::npos)
        << states[0].details;
    // The request is used up once the activity opens. Left at 1, it would still stand after the
    // activity had been reached.
    EXPECT_NE(states[1].details.find("isPlayArea=0"), std::string::npos) << states[1].details;
    // The activities that are no chooser get their advertisement on the way in.
    EXPECT_EQ(r.count("host", "showFullAd"), c.advert ? 1u : 0u);
    if (c.advert) {
        EXPECT_EQ(timeOf(r, "host", "showFullAd"), scenes[3].t);
    }
    // The run passes through the loading screen twice, at launch and on the way to the activity,
    // but the greeting must play just once.
    EXPECT_EQ(r.count("sound", "Velmira_Game.mp3"), 1u) << "only the launch is greeted";
}

// Pages 4 and 6 lead straight to an activity and expect an advertisement. The others open
// sub-choosers, which ask when an item is opened. Page 8 opens no scene and has its own test
// below.
INSTANTIATE_TEST_SUITE_P(Pages, ChooserPage,
                         ::testing::Values(ActivityCase{1, "Hexa_Level", false},
                                           ActivityCase{2, "Jigsaw_Screen", false},
                                           ActivityCase{3, "Magic_Level", false},
                                           ActivityCase{4, "Memory_View", true},
                                           ActivityCase{5, "Color_Level", false},
                                           ActivityCase{6, "Computer", true},
                                           ActivityCase{7, "Music_Level", false}),
                         [](const ::testing::TestParamInfo<ActivityCase>& i) { return std::string(i.param.opens); });

TEST(ActivityChooser, MoreAppsPageCallsTheHostAndStays) {
    auto r = testsupport::run("wait 0.1\ntap 512 400\nwait 0.5\ntap 512 400\nwait 0.5\nstate\n",
                              startOn("Level_Screen", {"Main_Level=8"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("scene"), 2u) << "the chooser stays";
    auto calls = r.find("host");
    // The second tap comes after the first call has been made, so two calls show that the chooser
    // stays usable and keeps no flag that blocks a repeat.
    ASSERT_EQ(calls.size(), 2u) << "every tap asks again";
    EXPECT_EQ(calls[0].details, "moreApps");
    EXPECT_EQ(calls[1].details, "moreApps");
    expectDelay(timeOf(r, "log", "Press Thumb"), calls[0].t, 0.4, "tap to more-apps page");
    EXPECT_EQ(r.count("log", "MoreApps"), 2u);
    auto st = r.state();
    // Main_Level keeps the page, but isPlayArea stays 0: this page must leave no request behind
    // for the loading screen to act on.
    EXPECT_EQ(st["Main_Level"], 8);
    EXPECT_EQ(st["isPlayArea"], 0);

    auto lacking = testsupport::run("wait 0.1\ntap 512 400\nwait 0.5\n",
                                    startOn("Level_Screen", {"Main_Level=8"}, {"--host-lacks", "moreApps"}));
    ASSERT_EQ(lacking.status, 0) << lacking.err;
    // The host lacks the method, so no call reaches the trace. The log line is written only after
    // a successful call, so it must be missing too.
    EXPECT_EQ(lacking.count("host"), 0u);
    EXPECT_EQ(lacking.count("log", "MoreApps"), 0u) << "a missing host method is a silent no-op";
    EXPECT_EQ(lacking.count("scene"), 2u);
}

TEST(ActivityChooser, HomeButtonPressedFlag) {
    // Pressed: tag 100, click and pulse; the thumbnail and the button itself
    // are dead from then on; 0.5 s later the title fades in.
    auto r = testsupport::run("wait 0.1\ndown 60 710\ndump\nup 60 710\n" + tap(512, 400) + tap(60, 710) +
                                  "wait 0.2\ndump\nwait 0.6\n",
                              startOn("Level_Screen"));
    ASSERT_EQ(r.status, 0) << r.err;
    auto all = dumps(r);
    // One dump is taken with the finger still down and one about 0.2 s later, before the 0.5 s
    // return replaces the chooser.
    ASSERT_EQ(all.size(), 2u);
    NodeLine home = chooserView(all[0]).picture("Home.png");
    // Read before the finger is lifted, so the flag is set by the press itself. The sub-choosers'
    // level button differs: it acts on release.
    EXPECT_EQ(home.tag(), 100);
    EXPECT_EQ(home.actions(), 1) << "the press pulse";
    NodeLine pulsing = chooserView(all[1]).picture("Home.png");
    EXPECT_GT(pulsing.scaleX(), 1.05f) << "pulsed towards 1.12";
    EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), 1u) << "a second press is ignored";
    // The tap on the thumbnail would pass the tap rule, so its silence comes from the flag alone.
    // Without this, a tap could start a second move to compete with the return to the title.
    EXPECT_EQ(r.count("sound", "btn.mp3"), 0u) << "no thumbnail tap after the press";
    EXPECT_EQ(r.count("log", "Press Thumb"), 0u);
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Splash_Screen cut", "Level_Screen cut", "Start_Screen fade 0.7"}));
    // Measured from the press. The script runs about 0.8 s past it, enough for the return to
    // happen and for a second one to show.
    expectDelay(timeOf(r, "sound", "Button_Clik.mp3"), timeOf(r, "scene", "Start_Screen"), 0.5, "home press to title");

    // The back key still works and the pending return never fires.
    auto back = testsupport::run("wait 0.1\ntap 60 710\nkey back\nwait 1\n", startOn("Level_Screen"));
    ASSERT_EQ(back.status, 0) << back.err;
    // Back cuts to the title at once, and the 1 s that follows would reveal a late fade to the
    // same screen as a fourth entry.
    EXPECT_EQ(back.scenes(), (std::vector<std::string>{"Splash_Screen cut", "Level_Screen cut", "Start_Screen cut"}));
}

TEST(ActivityChooser, TapThenSwipeActsOnThePageShownWhenGotoNextRuns) {
    auto r = testsupport::run("wait 0.1\ntap 512 400\n" + swipe(600, 500) + "wait 0.5\nstate\n",
                              startOn("Level_Screen"));
    ASSERT_EQ(r.status, 0) << r.err;
    // The run starts on page 1 and the swipe moves on by one page within the 0.4 s wait. The
    // stored value is 2, so the page is read when the wait ends and not when the finger taps.
    EXPECT_EQ(r.state()["Main_Level"], 2);
    // The swipe neither cancels the pending move nor starts another. Its 100 units of travel are
    // too many for a tap.
    EXPECT_EQ(r.count("scene", "Splash_Screen fade 0.5"), 1u);
}

TEST(ActivityChooser, CreationResetsTheSharedStateButNotTheActivity) {
    // Each reset variable is given a value other than the one expected afterwards, such as 5 for
    // sublevel and 10 for Memory_Count, so a chooser that left them alone would fail. Main_Level
    // is set to 4 and must come through unchanged.
    auto r = testsupport::run("wait 0.1\nstate\ndump\n",
                              startOn("Level_Screen", {"sublevel=5", "isPlayArea=1", "Computer_Level=3",
                                                       "Memory_Count=10", "Main_Level=4"}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto st = r.state();
    EXPECT_EQ(st["sublevel"], 1);
    EXPECT_EQ(st["isPlayArea"], 0);
    EXPECT_EQ(st["Computer_Level"], 1);
    EXPECT_EQ(st["Memory_Count"], 4);
    EXPECT_EQ(st["Main_Level"], 4);
    EXPECT_EQ(st["isScrollViewTouch"], 1);
    EXPECT_TRUE(r.has("log", "currentScreen =4"));
    // Back from the memory game: page 4 first.
    auto v = chooserView(r.dump());
    EXPECT_EQ(v.enlarged(), std::vector<std::string>{"Main_Thumb_4.png"});
    // Page 4 is three steps of 364 from the first, so the scroller stands at -1092 to bring it to
    // the middle.
    EXPECT_FLOAT_EQ(v.scroller.x(), -3 * 364.f);
}

// ---- the sub-choosers -------------------------------------------------------------

struct SubCase {
    const char* screen;
    const char* thumb;  // format, %d replaced
    // Number of pages the chooser must show, with thumbnails numbered from 1 to this value.
    int count;
    // Counted from 1, at most count. It is passed in as sublevel, and it is both the page the
    // chooser must open on and the item the tap must open.
    int item;
    const char* opens;
};
void PrintTo(const SubCase& c, std::ostream* os) { *os << c.opens; }

// Fills in the page number: "Music_Thumb_%d.png" with 5 gives Music_Thumb_5.png. The format must
// contain %d, or replace throws.
std::string thumbName(const char* format, int j) {
    std::string f = format;
    return f.replace(f.find("%d"), 2, std::to_string(j));
}

class SubChooserItem : public ::testing::TestWithParam<SubCase> {};

TEST_P(SubChooserItem, OpensOnTheItemLastChosenAndOpensIt) {
    const SubCase& c = GetParam();
    // 0.0167 s is just over one frame of 1/60 s, so the dump shows where the scroller stands at
    // the start, not where it might drift to later. The state is read after the 0.4 s wait has
    // passed.
    auto r = testsupport::run("wait 0.0167\ndump\nwait 0.1\ntap 512 400\nwait 0.5\nstate\n",
                              startOn(c.screen, {"sublevel=" + std::to_string(c.item), "Memory_Count=10"}));
    ASSERT_EQ(r.status, 0) << r.err;
    auto v = chooserView(r.dump());
    ASSERT_TRUE(v.ok);
    ASSERT_EQ(v.pages.size(), static_cast<size_t>(c.count));
    // A page that cannot be found comes back as an empty NodeLine, so an empty kind means that its
    // thumbnail is missing.
    for (int j = 1; j <= c.count; ++j) EXPECT_FALSE(v.page(thumbName(c.thumb, j)).kind.empty()) << j;
    EXPECT_EQ(v.enlarged(), std::vector<std::string>{thumbName(c.thumb, c.item)});
    // Item 4 gives (1 - 4) * 364 = -1092, and item 1 gives 0.
    EXPECT_FLOAT_EQ(v.scroller.x(), static_cast<float>(1 - c.item) * 364.f);

    std::vector<std::string> expected = {"Splash_Screen cut", std::string(c.screen) + " cut",
                                         std::string(c.opens) + " fade 0.5"};
    EXPECT_EQ(r.scenes(), expected);
    double tapAt = timeOf(r, "sound", "play btn.mp3");
    double opened = timeOf(r, "scene", c.opens);
    expectDelay(tapAt, opened, 0.4, "tap to activity");
    EXPECT_EQ(timeOf(r, "host", "showFullAd"), opened) << "the advertisement does not delay the scene change";
    auto around = events(r, {"host", "scene"}, opened);
    // Both lines carry the same time, so the times cannot show which came first. The order in the
    // trace does: the request goes out before the scene changes.
    EXPECT_EQ(around, (std::vector<std::string>{"host showFullAd", "scene " + std::string(c.opens) + " fade 0.5"}));

    auto states = r.find("state");
    ASSERT_EQ(states.size(), 1u);
    auto has = [](const TraceLine& l, const std::string& kv) { return l.details.find(kv) != std::string::npos; };
    EXPECT_TRUE(has(states[0], "sublevel=" + std::to_string(c.item))) << states[0].details;
    // Memory_Count was set to 10 and must survive, unlike on the activity chooser, which puts it
    // back to 4.
    EXPECT_TRUE(has(states[0], "Memory_Count=10")) << "a sub-chooser resets nothing";
    bool instruments = std::string(c.screen) == "Music_Level";
    // The instrument chooser hands the next scroller page 1 (when sublevel
    // is taken is told apart by TapThenSwipeWithinTheWait).
    EXPECT_TRUE(has(states[0], "currentScreen=" + std::to_string(instruments ? 1 : c.item))) << states[0].details;
}

// The four picture choosers open one activity for every item, so one row each is enough. Each
// instrument has its own activity and needs its own row. Tests are named after the activity,
// because Music_Level appears six times.
INSTANTIATE_TEST_SUITE_P(
    Family, SubChooserItem,
    ::testing::Values(SubCase{"Hexa_Level", "Level_Thumb_%d.png", 10, 4, "hexa_Puzzle"},
                      SubCase{"Jigsaw_Screen", "Level_Thumb_%d.png", 10, 3, "Puzzle"},
                      SubCase{"Magic_Level", "Level_Thumb_%d.png", 10, 10, "Magic_Draw"},
                      SubCase{"Color_Level", "Color_Thumb_%d.png", 10, 7, "Draw_Page"},
                      SubCase{"Music_Level", "Music_Thumb_%d.png", 6, 1, "Xylophone"},
                      SubCase{"Music_Level", "Music_Thumb_%d.png", 6, 2, "Make_Piano"},
                      SubCase{"Music_Level", "Music_Thumb_%d.png", 6, 3, "Drum_Play"},
                      SubCase{"Music_Level", "Music_Thumb_%d.png", 6, 4, "Flute"},
                      SubCase{"Music_Level", "Music_Thumb_%d.png", 6, 5, "Violin"},
                      SubCase{"Music_Level", "Music_Thumb_%d.png", 6, 6, "Xophone"}),
    [](const ::testing::TestParamInfo<SubCase>& i) { return std::string(i.param.opens); });

TEST(SubChoosers, BackFromTheActivityShowsTheItemJustPlayedAndEveryOpeningHasItsAdvert) {
    struct Case {
        const char* screen;
        int item;
        const char* activity;
        const char* thumb;
    } cases[] = {{"Hexa_Level", 6, "hexa_Puzzle", "Level_Thumb_%d.png"},
                 {"Jigsaw_Screen", 3, "Puzzle", "Level_Thumb_%d.png"},
                 {"Magic_Level", 2, "Magic_Draw", "Level_Thumb_%d.png"},
                 {"Color_Level", 9, "Draw_Page", "Color_Thumb_%d.png"},
                 {"Music_Level", 5, "Violin", "Music_Thumb_%d.png"}};
    for (const Case& c : cases) {
        // Page c.item reached by swiping from page 1, opened, left by the
        // back key, then opened again from where the chooser stands.
        std::string script = "wait 0.1\n";
        // A run that starts on page 1 needs item - 1 swipes, five for item 6. The wait after each
        // lets the scroller reach the next page before the following swipe.
        for (int k = 1; k < c.item; ++k) script += swipe(600, 500) + "wait 0.4\n";
        // 1.2 s covers the 0.4 s wait and the 0.5 s fade, so back reaches the activity and not the
        // chooser. The dump then shows the chooser after the return, and the last tap is made
        // without any swipe.
        script += "tap 512 400\nwait 1.2\nkey back\nwait 0.1\ndump\ntap 512 400\nwait 1.2\n";
        auto r = testsupport::run(script, startOn(c.screen));
        ASSERT_EQ(r.status, 0) << r.err;
        std::string s = c.screen, a = c.activity;
        // Back leads from the activity straight to its own chooser by a cut, with no stop at the
        // activity chooser or the loading screen.
        EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Splash_Screen cut", s + " cut", a + " fade 0.5", s + " cut",
                                                        a + " fade 0.5"}))
            << s;
        auto v = chooserView(r.dump());
        EXPECT_EQ(v.screen.kind, s);
        // The run was given no sublevel, so the page shown here can only come from the item chosen
        // by swiping and tapping.
        EXPECT_EQ(v.enlarged(), std::vector<std::string>{thumbName(c.thumb, c.item)}) << s;
        EXPECT_EQ(r.count("host", "showFullAd"), 2u) << s << ": the same item opened again asks again";
    }
}

TEST(SubChoosers, TapThenSwipeWithinTheWait) {
    // Pictures: the one tapped. Instruments: the one shown when GotoNext runs.
    struct Case {
        const char* screen;
        const char* opens;
        int sublevel;
    } cases[] = {{"Jigsaw_Screen", "Puzzle", 1}, {"Color_Level", "Draw_Page", 1}, {"Music_Level", "Make_Piano", 2}};
    for (const Case& c : cases) {
        // The swipe from page 1 to page 2 falls inside the 0.4 s wait, so the tapped page and the
        // page shown at its end are different.
        auto r = testsupport::run("wait 0.1\ntap 512 400\n" + swipe(600, 500) + "wait 0.5\nstate\n",
                                  startOn(c.screen, {"sublevel=1"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.count("scene", std::string(c.opens) + " fade 0.5"), 1u) << c.screen;
        // The picture choosers open the same activity for both pages, so only sublevel tells them
        // apart: 1 is the page tapped, 2 the page swiped to. For instruments the activity differs
        // as well, Make_Piano being item 2.
        EXPECT_EQ(r.state()["sublevel"], c.sublevel) << c.screen;
    }
}

TEST(SubChoosers, LevelButtonPressedTwiceReturnsOnce) {
    auto r = testsupport::run("wait 0.1\ntap 60 710\nwait 0.1\ntap 60 710\nwait 1\n", startOn("Magic_Level", {"sublevel=1"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), 2u) << "no pressed flag: both presses click";
    // The second tap comes inside the first one's 0.5 s wait and the run goes on for 1 s, so a
    // second return would appear here as a fourth scene.
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Splash_Screen cut", "Magic_Level cut", "Level_Screen fade 0.7"}));
    // The first click is the one timed, so the second press must not start the wait again.
    expectDelay(timeOf(r, "sound", "Button_Clik.mp3"), timeOf(r, "scene", "Level_Screen"), 0.5, "first press to chooser");
}

TEST(SubChoosers, LevelButtonCountsOnRelease) {
    // Pressed elsewhere, released on the button (a drag on to it): it leaves.
    auto r = testsupport::run("wait 0.1\ndown 200 600\nup 60 710\nwait 1\n", startOn("Color_Level", {"sublevel=1"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("scene", "Level_Screen fade 0.7"), 1u);
    // Pressed on it and released elsewhere: nothing.
    auto off = testsupport::run("wait 0.1\ndown 60 710\nup 200 600\nwait 1\n", startOn("Color_Level", {"sublevel=1"}));
    // The two scenes are the launch and the cut to the chooser, so nothing has moved since.
    EXPECT_EQ(off.count("scene"), 2u);
    EXPECT_EQ(off.count("sound", "Button_Clik.mp3"), 0u);
}

TEST(SubChoosers, AdvertIsOnlyAskedOfAHostThatHasIt) {
    auto r = testsupport::run("wait 0.1\ntap 512 400\nwait 0.5\n",
                              startOn("Jigsaw_Screen", {"sublevel=2"}, {"--host-lacks", "showFullAd"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // No advertisement is recorded and no log line is written, yet the item must still open after
    // the usual 0.4 s: the opening does not depend on the host's answer.
    EXPECT_EQ(r.count("host"), 0u);
    EXPECT_EQ(r.count("log", "ShowFullAd"), 0u);
    expectDelay(timeOf(r, "sound", "btn.mp3"), timeOf(r, "scene", "Puzzle fade 0.5"), 0.4, "opens all the same");
}

}  // namespace
