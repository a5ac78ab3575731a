// The child's typical road from launch to the jigsaw and back, step by step,
// with the time and transition of every scene change, the sounds and the
// host calls on the way.
#include <algorithm>
#include <string>

#include "tests/navigation/NavTest.h"

using namespace navtest;

namespace {

// Launch, title, chooser page 2 (jigsaw), loading screen, picture 3, the
// jigsaw, and back to the picture chooser by the back key.
const char* const kRoad =
    "wait 3\n"
    "tap 332 284\n"  // play button
    "wait 1.5\n"
    "drag 600 400 500 400\n"  // to page 2
    "wait 0.5\n"
    "tap 512 400\n"  // the jigsaw thumbnail
    "wait 0.2\n"
    "state\n"
    "wait 0.4\n"
    "state\n"
    "wait 3\n"
    "state\n"
    "drag 600 400 500 400\n"
    "wait 0.5\n"
    "drag 600 400 500 400\n"  // to picture 3
    "wait 0.5\n"
    "tap 512 400\n"
    "state\n"
    "wait 1.2\n"
    "key back\n"
    "wait 0.1\n"
    "state\n"
    "dump\n";

TEST(TypicalRoad, SceneChangesTheirTimesAndTransitions) {
    auto r = testsupport::run(kRoad);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = {"Splash_Screen cut",       "Start_Screen cut",   "Level_Screen fade 0.7",
                                         "Splash_Screen fade 0.5",  "Jigsaw_Screen fade 0.5", "Puzzle fade 0.5",
                                         "Jigsaw_Screen cut"};
    ASSERT_EQ(r.scenes(), expected);
    auto scenes = r.find("scene");
    EXPECT_EQ(scenes[0].t, 0.0);

    // 1. The loading screen waits 2.5 s, then the title at once.
    expectDelay(scenes[0].t, scenes[1].t, 2.5, "loading screen to title");
    // The play button's release starts the press; the chooser fades in 0.5 s later.
    double playUp = timeOf(r, "log", "Vec2(332.00,284.00)");
    EXPECT_EQ(timeOf(r, "sound", "play Button_Clik.mp3"), playUp);
    expectDelay(playUp, scenes[2].t, 0.5, "play button to chooser");
    // 3. 0.4 s after the tap on the jigsaw thumbnail, through the loading screen.
    double thumbTap = timeOf(r, "log", "Press Thumb");
    EXPECT_EQ(timeOf(r, "sound", "play btn.mp3"), thumbTap);
    expectDelay(thumbTap, scenes[3].t, 0.4, "chooser tap to loading screen");
    // 4. 2.5 s later the jigsaw picture chooser.
    expectDelay(scenes[3].t, scenes[4].t, 2.5, "loading screen to picture chooser");
    // 5. 0.4 s after the tap on picture 3: the advertisement, then the jigsaw.
    double pictureTap = timeOf(r, "sound", "play btn.mp3", scenes[4].t);
    expectDelay(pictureTap, scenes[5].t, 0.4, "picture tap to jigsaw");
    EXPECT_EQ(timeOf(r, "host", "showFullAd"), scenes[5].t);
    // 6. The back key leaves the jigsaw at once.
    EXPECT_EQ(timeOf(r, "sound", "stopall", scenes[5].t), scenes[6].t);
}

TEST(TypicalRoad, SharedStateAlongTheWay) {
    auto r = testsupport::run(kRoad);
    ASSERT_EQ(r.status, 0) << r.err;
    auto states = r.find("state");
    ASSERT_EQ(states.size(), 5u);
    auto value = [&](size_t i, const std::string& name) {
        const std::string& d = states[i].details;
        auto p = d.find(name + "=");
        return p == std::string::npos ? -999 : std::atoi(d.c_str() + p + name.size() + 1);
    };
    // Between the tap and GotoNext nothing is stored yet.
    EXPECT_EQ(value(0, "currentScreen"), 2);
    EXPECT_EQ(value(0, "isPlayArea"), 0);
    EXPECT_EQ(value(0, "Main_Level"), 1);
    // On the loading screen: the jigsaw is asked for.
    EXPECT_EQ(value(1, "Main_Level"), 2);
    EXPECT_EQ(value(1, "isPlayArea"), 1);
    EXPECT_EQ(value(1, "sublevel"), 1);
    // The loading screen has dispatched and cleared its request.
    EXPECT_EQ(value(2, "isPlayArea"), 0);
    // The picture is stored at the tap.
    EXPECT_EQ(value(3, "sublevel"), 3);
    EXPECT_EQ(value(4, "sublevel"), 3);
    EXPECT_EQ(value(4, "currentScreen"), 3);

    // Back on the picture chooser, picture 3 is in the middle, enlarged.
    auto v = chooserView(r.dump());
    ASSERT_TRUE(v.ok);
    EXPECT_EQ(v.screen.kind, "Jigsaw_Screen");
    EXPECT_FLOAT_EQ(v.scroller.x(), -2 * 364.f);
    EXPECT_EQ(v.enlarged(), std::vector<std::string>{"Level_Thumb_3.png"});
}

TEST(TypicalRoad, SoundsAndHostCallsInOrder) {
    auto r = testsupport::run(kRoad);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected = {
        "sound play Velmira_Game.mp3",  // launch jingle
        "scene Splash_Screen cut",
        "scene Start_Screen cut",
        "sound play Button_Clik.mp3",  // play button
        "scene Level_Screen fade 0.7",
        "sound play Button_Clik.mp3",  // page turn
        "sound play btn.mp3",          // thumbnail
        "scene Splash_Screen fade 0.5",  // silent this time
        "scene Jigsaw_Screen fade 0.5",
        "sound play Button_Clik.mp3",
        "sound play Button_Clik.mp3",
        "sound play btn.mp3",
        "host showFullAd",
        "scene Puzzle fade 0.5",
    };
    auto seen = events(r, {"sound", "scene", "host"});
    ASSERT_GE(seen.size(), expected.size());
    seen.resize(expected.size());  // what the jigsaw itself plays is its own business
    EXPECT_EQ(seen, expected);
    // The back key from the jigsaw: every sound stops, the click, the chooser at once.
    auto all = events(r, {"sound", "scene"});
    auto back = std::find(all.begin(), all.end(), "scene Jigsaw_Screen cut");
    ASSERT_GE(back - all.begin(), 2);
    EXPECT_EQ(*(back - 2), "sound stopall");
    EXPECT_EQ(*(back - 1), "sound play Button_Clik.mp3");
}

}  // namespace
