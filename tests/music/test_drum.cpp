// The drum kit end to end: each pad's sound, notes and feedback, the scan
// order over overlapping pads, the busy windows, slides, several fingers.
#include "tests/music/MusicTest.h"

using namespace musictest;

namespace {

struct Pad {
    int n;
    float x, y;
    int z;
};
const Pad kPads[] = {{1, 508.01f, 315.18f, 2}, {2, 270.4f, 388.06f, 1}, {3, 208.5f, 239.3f, 2},
                     {4, 748.61f, 406.03f, 1}, {5, 800.53f, 248.29f, 3}, {6, 222.48f, 701.54f, 0},
                     {7, 796.53f, 706.54f, 0}};

std::string padImage(int n) { return "Drumn_" + std::to_string(n) + ".png"; }
std::string padSound(int n) { return "Drum_Key_" + std::to_string(n) + ".mp3"; }

class DrumPad : public ::testing::TestWithParam<Pad> {};

TEST_P(DrumPad, PlaysItsSoundWithTwoNotesAndItsFeedback) {
    const Pad& p = GetParam();
    bool cymbal = p.n >= 6;
    // Dumps: at creation, mid-pulse, after the pulse.
    auto r = play("Drum_Play", "wait 0.1\ndump\ntap " + at(p.x, p.y) + "\nwait 0.15\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{padSound(p.n)}));
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 3u);
    auto before = pictureAt(d[0], padImage(p.n), p.x, p.y);
    auto mid = pictureAt(d[1], padImage(p.n), p.x, p.y);
    auto after = pictureAt(d[2], padImage(p.n), p.x, p.y);
    ASSERT_TRUE(before && mid && after);
    EXPECT_EQ(before->get("z"), std::to_string(p.z));
    EXPECT_EQ(before->get("scale"), "1.000,1.000");
    if (cymbal) {
        EXPECT_LT(mid->opacity(), 200) << "fades towards 100 in 0.15 s";
        EXPECT_EQ(mid->get("scale"), "1.000,1.000");
    } else {
        EXPECT_GT(mid->scaleX(), 1.15f) << "grows towards 1.25 in 0.2 s";
        EXPECT_EQ(mid->opacity(), 255);
    }
    EXPECT_EQ(after->get("scale"), "1.000,1.000");
    EXPECT_EQ(after->opacity(), 255);
    EXPECT_EQ(after->actions(), 0);
    // The notes rise from the same two places whatever the pad.
    auto ns = notes(d[1]);
    ASSERT_EQ(ns.size(), 2u);
    EXPECT_EQ(ns[0].x(), 400);
    EXPECT_EQ(ns[1].x(), 610);
    EXPECT_EQ(r.count("log", "Vec2("), 1u);
}

INSTANTIATE_TEST_SUITE_P(Seven, DrumPad, ::testing::ValuesIn(kPads),
                         [](const ::testing::TestParamInfo<Pad>& i) { return "Pad" + std::to_string(i.param.n); });

TEST(DrumPads, NotesOfCymbalsStartLowerOnTheRight) {
    auto r = play("Drum_Play", "wait 0.1\ndown 222.48 701.54\nwait 0.017\ndump\nup 222.48 701.54\n"
                               "wait 0.5\ndown 508 315\nwait 0.017\ndump\nup 508 315\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    auto cymbal = notes(d[0]);
    ASSERT_EQ(cymbal.size(), 2u);
    EXPECT_EQ(cymbal[0].get("pos"), "400.00,620.00");
    EXPECT_EQ(cymbal[1].get("pos"), "610.00,580.00");
    auto drum = notes(d[1]);
    ASSERT_EQ(drum.size(), 4u);
    EXPECT_EQ(drum[2].get("pos"), "400.00,620.00");
    EXPECT_EQ(drum[3].get("pos"), "610.00,620.00");
}

// Pads 2 and 3 overlap; pad 3 is drawn on top (z 2 against 1).
Box overlapOf2And3() {
    auto r = play("Drum_Play", "wait 0.1\ndump\n");
    auto d = r.dump();
    auto two = pictures(d, padImage(2)), three = pictures(d, padImage(3));
    if (two.empty() || three.empty()) return {1, 1, 0, 0};
    return boxOf(two[0]).intersect(boxOf(three[0]));
}

TEST(DrumPads, LowerNumberWinsAnOverlapAndABusyPadPassesTheTouchOn) {
    Box o = overlapOf2And3();
    ASSERT_FALSE(o.empty()) << "the kit's pads 2 and 3 overlap";
    std::string p = at(o.midX(), o.midY());
    auto r = play("Drum_Play", "wait 0.1\ntap " + p + "\nwait 0.1\ntap " + p + "\nwait 0.1\ntap " + p +
                                   "\nwait 0.5\ntap " + p + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // 1st: pad 2 although pad 3 is on top; 2nd: pad 2 is busy, so pad 3; 3rd: both
    // busy; after 0.5 s pad 2 again.
    EXPECT_EQ(played(r), (std::vector<std::string>{padSound(2), padSound(3), padSound(2)}));
}

struct BusyCase {
    int pad;
    double after;
    bool playsAgain;
};

TEST(DrumPads, APadIsBusyForItsWholePulse) {
    const BusyCase cases[] = {
        {1, 0.30, false}, {1, 0.45, true},  // 0.2 s up and 0.2 s down
        {5, 0.35, false}, {5, 0.45, true},  //
        {6, 0.25, false}, {6, 0.35, true},  // 0.15 s fade out and 0.15 s back
        {7, 0.25, false}, {7, 0.35, true},
    };
    for (const BusyCase& c : cases) {
        const Pad& p = kPads[c.pad - 1];
        auto r = play("Drum_Play", "wait 0.1\ntap " + at(p.x, p.y) + "\nwait " + std::to_string(c.after) + "\ntap " +
                                       at(p.x, p.y) + "\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(played(r).size(), c.playsAgain ? 2u : 1u) << "pad " << c.pad << " after " << c.after << " s";
    }
}

TEST(DrumPads, ADrumAndACymbalUnderOneFingerBothPlayWithFourNotes) {
    // The packaged kit keeps the cymbals clear of the drums; a tall cymbal
    // picture makes pad 6 reach down over pad 2.
    testsupport::BrokenAssets tall(plainPictures({{"Drumn_6.png", {200, 700}}}));
    auto r = play("Drum_Play", "wait 0.1\ndown 250 420\nwait 0.017\ndump\nup 250 420\n", {"--assets", tall.dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{padSound(2), padSound(6)}));
    auto ns = notes(r.dump());
    ASSERT_EQ(ns.size(), 4u);
    EXPECT_EQ(ns[0].get("pos"), "400.00,620.00");
    EXPECT_EQ(ns[1].get("pos"), "610.00,620.00");
    EXPECT_EQ(ns[2].get("pos"), "400.00,620.00");
    EXPECT_EQ(ns[3].get("pos"), "610.00,580.00");
}

TEST(DrumPads, SlidingAcrossThePadsPlaysNothing) {
    // Down on pad 3, across pads 2 and 1 to pad 5, lifted there after their pulses.
    auto r = play("Drum_Play",
                  "wait 0.1\ndown 208 239\nmove 270 388\nwait 0.1\nmove 508 315\nwait 0.1\nmove 700 300\n"
                  "move 800 248\nwait 0.6\nup 800 248\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{padSound(3)}));
}

TEST(DrumPads, SeveralFingersPlayAtOnce) {
    auto r = play("Drum_Play",
                  "wait 0.1\ndown 508 315\nfinger 1 down 800 248\nfinger 2 down 222 701\nwait 0.1\n"
                  "finger 3 down 748 406\nwait 0.1\nup 508 315\nfinger 2 up 222 701\n"
                  // A finger lifted on the home button leaves while another is still down.
                  "finger 1 up 60 710\nfinger 3 up 748 406\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sounds(r), (std::vector<std::string>{"play " + padSound(1), "play " + padSound(5), "play " + padSound(6),
                                                   "play " + padSound(4), "stopall", "play Button_Clik.mp3"}));
    // The fourth finger lifts during the fade, when touches no longer reach the screen.
    EXPECT_EQ(r.count("log", "Vec2("), 3u);
    EXPECT_EQ(r.scenes(), (std::vector<std::string>{"Music_Level fade 0.7"}));
}

}  // namespace
