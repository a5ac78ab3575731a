// The flute end to end: each hole, the replay of the hole under the lifted
// finger, slides, several fingers, the flute drawn over its holes.
#include "tests/music/MusicTest.h"

using namespace musictest;

namespace {

const float kHoleX[] = {304, 394, 484, 573, 656, 741};
constexpr float kHoleY = 483;
// Holes are numbered from 1, as in the file names, hence the n - 1 into the array.
std::string hole(int n) { return at(kHoleX[n - 1], kHoleY); }
std::string sound(int n) { return "Flute_" + std::to_string(n) + ".mp3"; }
std::string image(int n) { return "Flute_Btn_" + std::to_string(n) + ".png"; }

class FluteHole : public ::testing::TestWithParam<int> {};

TEST_P(FluteHole, AQuickTapPlaysOnceAndAHeldPressPlaysAgainOnRelease) {
    int n = GetParam();
    // The 0.5 s wait after the first lift lets the pulse end, so the second press finds the hole
    // idle. That press is then held past its own pulse, so the release can play too.
    auto r = play("Flute", "wait 0.1\ndown " + hole(n) + "\nwait 0.15\ndump\nup " + hole(n) + "\nwait 0.5\ndown " +
                               hole(n) + "\nwait 0.5\nup " + hole(n) + "\nwait 0.017\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Quick tap (lifted within the 0.4 s pulse): once; held press: twice.
    EXPECT_EQ(played(r), (std::vector<std::string>{sound(n), sound(n), sound(n)}));
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    auto pulsing = pictureAt(d[0], image(n), kHoleX[n - 1], kHoleY);
    ASSERT_TRUE(pulsing);
    EXPECT_GT(pulsing->scaleX(), 1.05f) << "grows towards 1.12";
    auto first = notes(d[0]);
    ASSERT_EQ(first.size(), 1u);
    // Only x is checked, as the note has already been rising for 0.15 s.
    EXPECT_EQ(first[0].x(), 950);
    auto ns = notes(d[1]);
    // The first note is about 1.17 s old here and lives 2 s, so it is still counted beside those
    // of the second press and its release.
    ASSERT_EQ(ns.size(), 3u);
    EXPECT_EQ(ns[1].x(), 950);
    EXPECT_EQ(ns[2].get("pos"), "920.00,550.00") << "the release's note";
}

// Range leaves out its end, so this gives holes 1 to 6.
INSTANTIATE_TEST_SUITE_P(Six, FluteHole, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& i) { return "Hole" + std::to_string(i.param); });

TEST(Flute, TheFluteIsDrawnOverItsHoles) {
    auto r = play("Flute", "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    size_t body = 0, lastHole = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i].get("image") == "Flute.png") body = i;
        if (d[i].get("image").rfind("Flute_Btn_", 0) == 0) lastHole = i;
    }
    // Index 0 is the screen itself, so a body of 0 means the flute was not found.
    ASSERT_GT(body, 0u);
    EXPECT_GT(body, lastHole);
    EXPECT_EQ(d[body].get("pos"), "512.00,384.00");
    EXPECT_EQ(d[body].get("z"), "0");
}

TEST(Flute, WhereTheFingerGoesDownAndWhereItLifts) {
    // Moves are silent; only the press and the lift can sound a hole. Busy time belongs to each
    // hole: hole 4 answers while hole 2 is still in its pulse.
    expectPlays("Flute", {
        {"down on one hole, lifted over another", "down " + hole(2) + "\nwait 0.1\nmove " + hole(4) + "\nup " + hole(4) + "\n",
         {sound(2), sound(4)}},
        {"down away from the holes, lifted over one", "down 500 650\nmove " + hole(5) + "\nup " + hole(5) + "\n",
         {sound(5)}},
        {"a slide across the holes, lifted away", "down " + hole(1) + "\nmove " + hole(2) + "\nmove " + hole(3) +
                                                      "\nmove " + hole(6) + "\nmove 500 650\nup 500 650\n",
         {sound(1)}},
    });
}

TEST(Flute, AHoleIsHitUpToItsEdgesIncluded) {
    // Hole 1 spans x 274..334; the next hole begins at 364.
    auto r = play("Flute", "wait 0.1\ntap 334 483\nwait 0.5\ntap 274 513\nwait 0.5\ntap 334.5 483\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The third tap, half a unit past the right edge, is silent. The 0.5 s waits keep a busy hole
    // from being the reason.
    EXPECT_EQ(played(r), (std::vector<std::string>{sound(1), sound(1)}));
}

TEST(Flute, SeveralFingersPlayAtOnce) {
    auto r = play("Flute", "wait 0.1\ndown " + hole(1) + "\nfinger 1 down " + hole(3) + "\nfinger 2 down " + hole(5) +
                               "\nwait 0.5\nup " + hole(1) + "\nfinger 1 up " + hole(3) + "\nfinger 2 up " + hole(6) + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // After 0.5 s the pulses are over, so holes 1 and 3 replay on release. Finger 2 pressed hole 5
    // but lifts over hole 6, so 6 sounds last.
    EXPECT_EQ(played(r), (std::vector<std::string>{sound(1), sound(3), sound(5), sound(1), sound(3), sound(6)}));
}

}  // namespace
