// What the six instruments share, end to end through the real binary: the
// background and home button, both exits and which of them stop the sounds,
// the log of the lifted finger, the wide-screen squeeze, floating notes.
#include <cmath>
#include <set>
#include <sstream>

#include "app/Navigation.h"
#include "tests/music/MusicTest.h"

using namespace musictest;

namespace {

struct Note {
    float x, y;
};

struct Instrument {
    const char* screen;
    int homeZ;
    bool stopsSoundsOnExit;
    bool logsLiftedFinger;
    float squeezeX, squeezeY;
    // An item well away from the centre: picture, place, its sound.
    const char* image;
    float x, y;
    const char* sound;
    // Where the notes of a tap on that item rise from.
    std::vector<Note> notes;
    float idleSeconds;  // how long the item stays busy after a tap
    bool silencesFirst;  // a saxophone key stops every sound before its own
};

void PrintTo(const Instrument& c, std::ostream* os) { *os << c.screen; }

// The sound lines of a tap on the instrument's item.
std::vector<std::string> tapSounds(const Instrument& c) {
    std::vector<std::string> out;
    if (c.silencesFirst) out.push_back("stopall");
    out.push_back(std::string("play ") + c.sound);
    return out;
}

const Instrument kInstruments[] = {
    {"Drum_Play", 20, true, true, 0.65f, 0.9f, "Drumn_3.png", 208.5f, 239.3f, "Drum_Key_3.mp3",
     {{400, 620}, {610, 620}}, 0.4f, false},
    {"Make_Piano", 20, true, false, 0.75f, 1, "Piano_Key_1.png", 213, 337, "Piano_1.mp3", {{213, 337}}, 0.3f, false},
    {"Xylophone", 20, false, true, 0.75f, 1, "Xylo_Btn_1.png", 144.61f, 410.96f, "Xilofon_Key_1.mp3",
     {{144.61f, 410.96f}}, 0, false},
    {"Xophone", 0, true, true, 0.75f, 1, "Saxo_Btn_4.png", 730.64f, 641.58f, "Flute_4.mp3", {{235.46f, 446.9f}}, 0.4f, true},
    {"Violin", 20, true, true, 0.75f, 1, "Violin_Btn_1.png", 241.45f, 421.94f, "Guitarr_Key_1.mp3",
     {{241.45f, 421.94f}}, 0.4f, false},
    {"Flute", 20, false, true, 0.75f, 1, "Flute_Btn_1.png", 304, 483, "Flute_1.mp3", {{950, 400}}, 0.4f, false},
};

// A spot that no item of any instrument covers, nor the home button.
constexpr float kAwayX = 950, kAwayY = 100;

class InstrumentFrame : public ::testing::TestWithParam<Instrument> {};

std::string tapItem(const Instrument& c) { return "tap " + at(c.x, c.y) + "\n"; }

TEST_P(InstrumentFrame, BackgroundThenHomeButtonThenTheInstrument) {
    const Instrument& c = GetParam();
    auto r = play(c.screen, "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    ASSERT_GE(d.size(), 3u);
    EXPECT_EQ(d[0].kind, c.screen);
    // Drawing order: the background is the first picture; the home button draws
    // last unless the saxophone keeps it at z-order 0 under its own pictures.
    EXPECT_EQ(d[1].get("image"), "Music_Bg.png");
    EXPECT_EQ(d[1].get("pos"), "512.00,384.00");
    EXPECT_EQ(d[1].get("scale"), "1.000,1.000");
    auto home = pictures(d, "level.png");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0].get("pos"), "60.00,710.00");
    EXPECT_EQ(home[0].get("z"), std::to_string(c.homeZ));
    EXPECT_EQ(home[0].get("scale"), "1.000,1.000");
    if (c.homeZ == 20) {
        EXPECT_EQ(d.back().get("image"), "level.png");
    } else {
        EXPECT_EQ(d[2].get("image"), "level.png") << "added second, at z-order 0, so drawn under the rest";
    }
    auto item = pictureAt(d, c.image, c.x, c.y);
    ASSERT_TRUE(item) << c.image;
}

TEST_P(InstrumentFrame, ItemPlaysItsSoundWithItsNotes) {
    const Instrument& c = GetParam();
    auto r = play(c.screen, "wait 0.1\ndown " + at(c.x, c.y) + "\nwait 0.017\ndump\nup " + at(c.x, c.y) + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto p = played(r);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), c.sound);
    auto d = r.dump();
    auto ns = notes(d);
    ASSERT_EQ(ns.size(), c.notes.size());
    for (size_t i = 0; i < ns.size(); ++i) {
        // One frame after the release the note still stands where it was released.
        EXPECT_EQ(ns[i].get("pos"), pos(c.notes[i].x, c.notes[i].y));
        EXPECT_EQ(ns[i].get("anchor"), "0.50,0.20");
        EXPECT_EQ(ns[i].get("scale"), "0.000,0.000");
        EXPECT_EQ(ns[i].get("z"), "0");
        EXPECT_EQ(ns[i].actions(), 3) << "grow, rise, wobble";
    }
    // Notes are drawn above every z-order 0 picture added before them, below the home button.
    size_t firstNote = 0, lastZeroBefore = 0;
    for (size_t i = 1; i < d.size(); ++i) {
        if (d[i].get("image").rfind("Music_Nota", 0) == 0) {
            if (!firstNote) firstNote = i;
        } else if (!firstNote && d[i].get("z") == "0") {
            lastZeroBefore = i;
        }
    }
    EXPECT_GT(firstNote, lastZeroBefore);
    for (size_t i = firstNote; i < d.size(); ++i) {
        if (d[i].get("image").rfind("Music_Nota", 0) != 0) {
            EXPECT_NE(d[i].get("z"), "0") << d[i].get("image");
        }
    }
}

TEST_P(InstrumentFrame, NotesGrowRiseWobbleAndRemoveThemselvesAtTheTop) {
    const Instrument& c = GetParam();
    auto r = play(c.screen, "wait 0.1\n" + tapItem(c) + "wait 0.3\ndump\nwait 0.7\ndump\nwait 1.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto all = dumps(r);
    ASSERT_EQ(all.size(), 3u);
    auto early = notes(all[0]), mid = notes(all[1]), gone = notes(all[2]);
    ASSERT_EQ(early.size(), c.notes.size());
    ASSERT_EQ(mid.size(), c.notes.size());
    for (size_t i = 0; i < mid.size(); ++i) {
        EXPECT_EQ(early[i].get("scale"), "0.700,0.700") << "grown in 0.2 s";
        EXPECT_FLOAT_EQ(mid[i].x(), c.notes[i].x) << "rises straight up";
        // Halfway through its 2 s climb to y 900.
        float expectY = c.notes[i].y + (900 - c.notes[i].y) * 0.5f;
        EXPECT_NEAR(mid[i].y(), expectY, (900 - c.notes[i].y) * 0.03f);
        float rot = std::stof(mid[i].get("rot"));
        EXPECT_LE(std::fabs(rot), 3.01f) << "wobbles by 3 degrees";
    }
    EXPECT_TRUE(gone.empty()) << "removed at the top after 2 s";
}

TEST_P(InstrumentFrame, HomeButtonLeavesWithAFadeAndStopsSoundsWhereItShould) {
    const Instrument& c = GetParam();
    // The touch begins away from every item and is lifted on the home button.
    auto r = play(c.screen, "wait 0.1\n" + tapItem(c) + "wait 0.1\ndown " + at(kAwayX, kAwayY) +
                                "\nwait 0.1\nup 60 710\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto s = sounds(r);
    auto tap = tapSounds(c);
    ASSERT_GE(s.size(), tap.size() + 1);
    EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + static_cast<long>(tap.size())), tap);
    std::vector<std::string> exit(s.begin() + static_cast<long>(tap.size()), s.end());
    if (c.stopsSoundsOnExit) {
        EXPECT_EQ(exit, (std::vector<std::string>{"stopall", "play Button_Clik.mp3"}));
    } else {
        EXPECT_EQ(exit, (std::vector<std::string>{"play Button_Clik.mp3"})) << "the notes ring on during the fade";
    }
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Music_Level fade 0.7"}));
}

TEST_P(InstrumentFrame, BackKeyLeavesAtOnceAndStopsEverySound) {
    const Instrument& c = GetParam();
    auto r = play(c.screen, "wait 0.1\n" + tapItem(c) + "key other\nwait 0.1\nkey back\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto expected = tapSounds(c);
    expected.insert(expected.end(), {"stopall", "play Button_Clik.mp3"});
    EXPECT_EQ(sounds(r), expected);
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Music_Level cut"}));
    EXPECT_NEAR(r.first("scene")->t, 0.217, 0.001) << "at the key, not after the 0.1 s wait";
}

TEST_P(InstrumentFrame, LiftedFingerIsLoggedExceptOnThePiano) {
    const Instrument& c = GetParam();
    auto r = play(c.screen, "wait 0.1\ndown 500 20\nmove 600 30\nup " + at(kAwayX, kAwayY) + "\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto logs = r.find("log", "Vec2(");
    if (c.logsLiftedFinger) {
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].details, "Vec2(950.00,100.00)");
    } else {
        EXPECT_TRUE(logs.empty());
    }
    EXPECT_TRUE(played(r).empty()) << "nothing lies there";
    EXPECT_TRUE(r.scenes().empty());
}

TEST_P(InstrumentFrame, WideScreenSqueezeHitsTheVisibleItem) {
    const Instrument& c = GetParam();
    auto [vx, vy] = squeezed(c.x, c.y, c.squeezeX, c.squeezeY);
    // First a tap where the item would be unsqueezed (nothing there now), then on the item as drawn.
    auto r = play(c.screen, "wait 0.1\ndump\ntap " + at(c.x, c.y) + "\nwait 0.5\ntap " + at(vx, vy) + "\nwait 0.5\n",
                  {"--size", "1280x720"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    ASSERT_FALSE(d.empty());
    EXPECT_FLOAT_EQ(d[0].scaleX(), c.squeezeX);
    EXPECT_FLOAT_EQ(d[0].scaleY(), c.squeezeY);
    EXPECT_EQ(pictures(d, "level.png").at(0).get("pos"), "-107.00,710.00") << "the corner button moves outwards";
    EXPECT_EQ(pictures(d, "Music_Bg.png").at(0).get("scale"),
              std::string(c.squeezeX == 0.65f ? "1.150,1.200" : "1.000,1.000"));
    EXPECT_EQ(played(r), (std::vector<std::string>{c.sound}));
    auto logs = r.find("log", "Vec2(");
    ASSERT_EQ(logs.size(), c.logsLiftedFinger ? 2u : 0u);
    if (c.logsLiftedFinger) {
        // The lifted finger is logged in the screen's own, unsqueezed space.
        auto [lx, ly] = loggedPoint(logs[1].details);
        EXPECT_NEAR(lx, c.x, 0.02);
        EXPECT_NEAR(ly, c.y, 0.02);
    }
}

TEST_P(InstrumentFrame, HomeButtonOnTheWideScreenIsWhereItIsDrawn) {
    const Instrument& c = GetParam();
    auto [vx, vy] = squeezed(-107, 710, c.squeezeX, c.squeezeY);
    auto r = play(c.screen, "wait 0.1\ntap " + at(vx, vy) + "\nwait 0.1\n", {"--size", "1280x720"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Music_Level fade 0.7"}));
}

TEST_P(InstrumentFrame, AMinuteOfFastPlayingLeavesNoGrowingNumberOfNodes) {
    const Instrument& c = GetParam();
    float interval = c.idleSeconds + 0.05f;
    std::ostringstream s;
    s << "wait 0.1\n";
    int taps = 0;
    for (float t = 0; t < 60; t += interval, ++taps) {
        s << tapItem(c) << "wait " << interval << "\n";
        if (taps == 40) s << "dump\n";
    }
    s << "dump\n";
    auto r = play(c.screen, s.str());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GE(played(r).size(), static_cast<size_t>(taps)) << "every tap played";
    auto all = dumps(r);
    ASSERT_EQ(all.size(), 2u);
    // Only the notes of the last 2 s are still rising.
    size_t inFlight = c.notes.size() * static_cast<size_t>(std::ceil(2.0f / interval) + 1);
    EXPECT_LE(notes(all[1]).size(), inFlight);
    EXPECT_LE(all[1].size(), all[0].size() + c.notes.size()) << "as many nodes after a minute as after " << 40 * interval << " s";
}

INSTANTIATE_TEST_SUITE_P(Six, InstrumentFrame, ::testing::ValuesIn(kInstruments),
                         [](const ::testing::TestParamInfo<Instrument>& i) { return std::string(i.param.screen); });

TEST(FloatingNote, PictureIsDrawnAtRandomFromTheNine) {
    std::ostringstream s;
    s << "wait 0.1\n";
    for (int i = 0; i < 20; ++i) s << "tap 508 315\nwait 0.45\ndump\n";
    std::multiset<std::string> seen[2];
    std::vector<std::string> order[2];
    const char* seeds[] = {"1", "2"};
    for (int k = 0; k < 2; ++k) {
        auto r = play("Drum_Play", s.str(), {"--seed", seeds[k]});
        ASSERT_EQ(r.status, 0) << r.err;
        // Each note lives 2 s, so a note is new in a dump when its climb is young.
        for (auto& d : dumps(r))
            for (auto& n : notes(d))
                if (n.y() < 700) {
                    seen[k].insert(n.get("image"));
                    order[k].push_back(n.get("image"));
                }
        EXPECT_EQ(order[k].size(), 40u);
    }
    auto isNotePicture = [](const std::string& img) {
        return img.size() == 15 && img.rfind("Music_Nota", 0) == 0 && img[10] >= '1' && img[10] <= '9' &&
               img.substr(11) == ".png";
    };
    std::set<std::string> distinct;
    for (auto& img : seen[0]) {
        EXPECT_TRUE(isNotePicture(img)) << img;
        distinct.insert(img);
    }
    EXPECT_GE(distinct.size(), 5u) << "40 notes show most of the nine pictures";
    EXPECT_NE(order[0], order[1]) << "the pictures follow the random source";
}

TEST(InstrumentChooser, OpensEachInstrumentBySublevelAndTheHomeButtonComesBackToIt) {
    if (!playroom::isScreenRegistered("Music_Level")) GTEST_SKIP() << "the instrument chooser is not in this build";
    const char* bySublevel[] = {"Xylophone", "Make_Piano", "Drum_Play", "Flute", "Violin", "Xophone"};
    for (int n = 1; n <= 6; ++n) {
        // A tap on the middle thumbnail, then the home button once the fade in has ended.
        auto r = testsupport::run("wait 0.6\ntap 512 380\nwait 1.5\ntap 60 710\nwait 1.5\nstate\n",
                                  {"--start", "Music_Level", "--set", "sublevel=" + std::to_string(n)});
        ASSERT_EQ(r.status, 0) << r.err;
        auto scenes = r.scenes();
        ASSERT_GE(scenes.size(), 4u);
        EXPECT_EQ(scenes[2], std::string(bySublevel[n - 1]) + " fade 0.5") << "sublevel " << n;
        EXPECT_EQ(scenes[3], "Music_Level fade 0.7");
        EXPECT_EQ(r.state()["sublevel"], n) << "the chooser opens on the instrument just played";
    }
}

}  // namespace
