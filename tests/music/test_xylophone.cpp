// The xylophone end to end: each bar, the dim of a held bar, the glissando,
// sliding back, the slide marker's life, several fingers.
#include "tests/music/MusicTest.h"

using namespace musictest;

namespace {

// x and y are the centre of the bar, where its note must start. n is the position in the table
// counted from 1.
struct Bar {
    int n;
    float x, y;
};
const Bar kBars[] = {{1, 144.61f, 410.96f}, {2, 280.38f, 409.96f}, {3, 420.15f, 406.96f},
                     {4, 560.92f, 408.96f}, {5, 708.68f, 407.96f}, {6, 845.45f, 406.96f}};
void PrintTo(const Bar& b, std::ostream* os) { *os << "bar " << b.n; }

std::string image(int n) { return "Xylo_Btn_" + std::to_string(n) + ".png"; }
std::string sound(int n) { return "Xilofon_Key_" + std::to_string(n) + ".mp3"; }
// Touches all bars at the same height, 410, which lies on each of them but is not the exact
// centre: bar 3 is centred at 406.96. That keeps the finger's position and the bar's centre
// distinct.
std::string on(int n) { return at(kBars[n - 1].x, 410); }
// Gives the sounds expected in the order played, with repeats kept.
std::vector<std::string> bars(std::initializer_list<int> ns) {
    std::vector<std::string> out;
    for (int n : ns) out.push_back(sound(n));
    return out;
}
int opacity(const std::vector<NodeLine>& d, int n) { return pictures(d, image(n)).at(0).opacity(); }

class XylophoneBar : public ::testing::TestWithParam<Bar> {};

// A bar is dimmed for as long as it is held, with no timed flash. The second finger stays on it
// for 0.5 s and must not play it, so time alone does not free a held bar.
TEST_P(XylophoneBar, SoundsDimsWhileHeldAndReleasesANoteFromItsCentre) {
    const Bar& b = GetParam();
    auto r = play("Xylophone", "wait 0.1\ndump\ndown " + on(b.n) + "\nwait 0.017\ndump\n"
                               // A second finger on the dimmed bar plays nothing.
                               "finger 1 down " + on(b.n) + "\nwait 0.5\nfinger 1 up " + on(b.n) +
                               "\nup " + on(b.n) + "\nwait 0.017\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), bars({b.n}));
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 3u);
    auto placed = pictureAt(d[0], image(b.n), b.x, b.y);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->opacity(), 255);
    // An exact value can be expected after a single short wait because the dim is set in one step
    // and not faded in.
    EXPECT_EQ(opacity(d[1], b.n), 180) << "dimmed at once";
    EXPECT_EQ(pictures(d[1], image(b.n)).at(0).actions(), 0) << "no animation";
    auto ns = notes(d[1]);
    ASSERT_EQ(ns.size(), 1u);
    // The touch was at y 410, so this fails if the note starts under the finger instead of at the
    // bar's centre.
    EXPECT_EQ(ns[0].get("pos"), pos(b.x, b.y));
    EXPECT_EQ(opacity(d[2], b.n), 255) << "the release lifts the dim";
}

INSTANTIATE_TEST_SUITE_P(Six, XylophoneBar, ::testing::ValuesIn(kBars),
                         [](const ::testing::TestParamInfo<Bar>& i) { return "Bar" + std::to_string(i.param.n); });

// The finger crosses all six bars in one slide. A bar plays when it is entered, and its dim is
// lifted when the next one is reached.
TEST(Xylophone, GlissandoPlaysEveryBarOnceInOrderAndDimsOnlyTheLast) {
    std::string s = "wait 0.1\ndown " + on(1) + "\n";
    // Gives 36 moves from 150 to 850. The bars are about 140 apart, so some seven moves fall on
    // each and must play it just once. Steps of 20 are exact in a float, so the last move at 850
    // is not lost.
    for (float x = 150; x <= 850; x += 20) s += "wait 0.017\nmove " + at(x, 410) + "\n";
    s += "wait 0.017\ndump\nup 850 410\nwait 0.017\ndump\n";
    auto r = play("Xylophone", s);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), bars({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(r.count("sound", "stop"), 0u) << "the bars ring on together";
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    auto ns = notes(d[0]);
    ASSERT_EQ(ns.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(ns[i].x(), kBars[i].x);
    // Bar 6 is the one still under the finger. A 180 at a lower number would mean that the slide
    // left a bar dimmed behind it.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(opacity(d[0], n), n == 6 ? 180 : 255) << "bar " << n;
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(opacity(d[1], n), 255) << "bar " << n;
}

// What counts is how the bar was first reached. A slide makes a bar busy for 0.3 s, a touch down
// does not, so returning after 0.1 s plays in the first case and is silent in the second. In the
// third the finger returns about 0.4 s after bar 2 was reached, and it plays again.
TEST(Xylophone, SlidingBackPlaysTheBarAgainUnlessASlideReachedItJustBefore) {
    expectPlays("Xylophone", {
        {"back on to the bar the touch went down on",
         "down " + on(2) + "\nwait 0.05\nmove " + on(3) + "\nwait 0.05\nmove " + on(2) + "\n", bars({2, 3, 2})},
        {"back on to a bar reached by a slide 0.1 s before",
         "down " + on(1) + "\nwait 0.05\nmove " + on(2) + "\nwait 0.05\nmove " + on(3) + "\nwait 0.05\nmove " + on(2) +
             "\n",
         bars({1, 2, 3})},
        {"back after its 0.3 s", "down " + on(1) + "\nwait 0.05\nmove " + on(2) + "\nwait 0.05\nmove " + on(3) +
                                     "\nwait 0.35\nmove " + on(2) + "\n",
         bars({1, 2, 3, 2})},
        {"staying on one bar", "down " + on(3) + "\nmove 410 300\nwait 0.4\nmove 430 500\nwait 0.4\nmove 420 410\n",
         bars({3})},
    }, "wait 0.1\nup 1000 50\n");
}

// The point 500, 700 is on no bar, so the slide starts from nowhere. It plays both bars in a fresh
// run, but neither once the release of an earlier tap has reset the marker.
TEST(Xylophone, ASlideFromNowhereWorksOnlyBeforeTheFirstRelease) {
    std::string slide = "down 500 700\nmove " + on(3) + "\nmove " + on(4) + "\nup " + on(4) + "\n";
    expectPlays("Xylophone", {{"before any release", slide, bars({3, 4})},
                              {"after a release", "tap 500 700\n" + slide, {}}});
}

TEST(Xylophone, SeveralFingersPlayAndNoBarStaysDimmedOnceAllAreUp) {
    // Finger 0 holds bar 2; finger 1 goes down on bar 4, which takes the shared
    // marker; finger 1 lifts first, so the marker no longer names bar 2.
    auto r = play("Xylophone", "wait 0.1\ndown " + on(2) + "\nfinger 1 down " + on(4) + "\nwait 0.017\ndump\n"
                               "finger 1 up " + on(4) + "\nwait 0.017\ndump\nup " + on(2) +
                               "\nwait 0.017\ndump\ntap " + on(2) + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(opacity(d[0], 2), 180);
    EXPECT_EQ(opacity(d[0], 4), 180);
    // The release of finger 1 must lift the dim of bar 4 alone; clearing all bars here would also
    // free one that is still held.
    EXPECT_EQ(opacity(d[1], 2), 180) << "still held by finger 0";
    EXPECT_EQ(opacity(d[1], 4), 255);
    // With the marker no longer naming bar 2, its dim has to be lifted in another way when the
    // last finger goes up.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(opacity(d[2], n), 255) << "bar " << n;
    EXPECT_EQ(played(r), bars({2, 4, 2})) << "bar 2 plays again";
}

}  // namespace
