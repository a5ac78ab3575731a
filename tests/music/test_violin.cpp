// The violin end to end: sound buttons and strings, slides only along the
// strings, the slide marker's life, several fingers.
#include "tests/music/MusicTest.h"

using namespace musictest;

namespace {

// Items 1 to 3 are the sound buttons and 4 to 9 the strings, which share one picture and are told
// apart by place alone. The functions below rely on this order and on n being the position counted
// from 1.
struct Item {
    int n;
    const char* image;
    float scale;
    float x, y;
    const char* sound;
};
const Item kItems[] = {
    {1, "Music_Btn_1.png", 0.7f, 484.05f, 434.91f, "gitar_key_sound_1.mp3"},
    {2, "Music_Btn_2.png", 0.7f, 575.9f, 473.85f, "gitar_key_sound_2.mp3"},
    {3, "Music_Btn_3.png", 0.7f, 667.75f, 509.79f, "gitar_key_sound_3.mp3"},
    {4, "Violin_Btn_1.png", 1, 241.45f, 421.94f, "Guitarr_Key_1.mp3"},
    {5, "Violin_Btn_1.png", 1, 253.43f, 384, "Guitarr_Key_2.mp3"},
    {6, "Violin_Btn_1.png", 1, 267.4f, 354.05f, "Guitarr_Key_3.mp3"},
    {7, "Violin_Btn_1.png", 1, 278.39f, 320.1f, "Guitarr_Key_4.mp3"},
    {8, "Violin_Btn_1.png", 1, 296.36f, 286.16f, "Guitarr_Key_5.mp3"},
    {9, "Violin_Btn_1.png", 1, 305.34f, 255.21f, "Guitarr_Key_6.mp3"},
};
void PrintTo(const Item& i, std::ostream* os) { *os << "item " << i.n; }
const Item& item(int n) { return kItems[n - 1]; }
std::string on(int n) { return at(item(n).x, item(n).y); }
// Strings are numbered from 1 to 6 in the tests, so string 1 is item 4 and string 6 is item 9.
const Item& stringItem(int s) { return item(s + 3); }
// Turns string numbers into the sounds expected, in the order given. Repeats are kept, so {3, 3}
// means that string 3 played twice.
std::vector<std::string> strings(std::initializer_list<int> ss) {
    std::vector<std::string> out;
    for (int s : ss) out.push_back(stringItem(s).sound);
    return out;
}

class ViolinItem : public ::testing::TestWithParam<Item> {};

// The dumps come 0.017 s and about 0.167 s after the touch, then 0.5 s after the release: the new
// note, the fade and the recovery.
TEST_P(ViolinItem, PlaysFlashesAndReleasesANoteFromItsCentre) {
    const Item& it = GetParam();
    auto r = play("Violin", "wait 0.1\ndown " + on(it.n) + "\nwait 0.017\ndump\nwait 0.15\ndump\nup " + on(it.n) +
                                "\nwait 0.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{it.sound}));
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 3u);
    auto placed = pictureAt(d[0], it.image, it.x, it.y);
    ASSERT_TRUE(placed);
    // The scale is read from text, so it is compared with the small tolerance of EXPECT_FLOAT_EQ;
    // 0.7 has no exact binary form.
    EXPECT_FLOAT_EQ(placed->scaleX(), it.scale);
    auto ns = notes(d[0]);
    ASSERT_EQ(ns.size(), 1u);
    EXPECT_EQ(ns[0].get("pos"), pos(it.x, it.y));
    // After 0.167 s of a steady 0.2 s fade from 255 to 180 the opacity is near 192, so 215 leaves
    // room for a frame or two.
    EXPECT_LT(pictureAt(d[1], it.image, it.x, it.y)->opacity(), 215) << "fades towards 180 in 0.2 s";
    EXPECT_EQ(pictureAt(d[2], it.image, it.x, it.y)->opacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(Nine, ViolinItem, ::testing::ValuesIn(kItems),
                         [](const ::testing::TestParamInfo<Item>& i) { return "Item" + std::to_string(i.param.n); });

// Half of 110 is 55 and half of 77 is 38.5. The first tap, 45 to the right, would hit if the scale
// of 0.7 were ignored; the second, at 35, is inside the drawn box.
TEST(Violin, SoundButtonsAreHitOnlyWithinTheirShrunkenBox) {
    // 45 units from the centre: inside the picture's 110, outside its drawn 77.
    auto r = play("Violin", "wait 0.1\ntap " + at(item(2).x + 45, item(2).y) + "\nwait 0.1\ntap " +
                                at(item(2).x + 35, item(2).y) + "\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{item(2).sound}));
}

// A slide through the string spots from string `from` to string `to`, a few moves between each pair.
std::string slideAlong(int from, int to) {
    std::string s;
    // Works in both directions. With from equal to to the loop does not run and the result is
    // empty.
    int step = from < to ? 1 : -1;
    for (int k = from; k != to; k += step) {
        const Item &a = stringItem(k), &b = stringItem(k + step);
        // Starts at 1, so the first point is already a quarter of the way on and the caller must
        // put the finger down on the first string. The last point is the centre of the next
        // string. From string 1 to 2, x goes from 241.45 to about 244.4 on the first move and ends
        // at 253.43.
        for (int i = 1; i <= 4; ++i) {
            float t = static_cast<float>(i) / 4;
            s += "wait 0.017\nmove " + at(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t) + "\n";
        }
    }
    return s;
}

// Five gaps of four moves take about 0.34 s. Several moves fall on the same string, and they must
// not play it again.
TEST(Violin, SlidingAlongTheStringsPlaysEachOnceInOrder) {
    auto r = play("Violin", "wait 0.1\ndown " + on(4) + "\n" + slideAlong(1, 6) + "wait 0.017\ndump\nup " + on(9) + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), strings({1, 2, 3, 4, 5, 6}));
    auto ns = notes(r.dump());
    ASSERT_EQ(ns.size(), 6u);
    // Takes the notes in the order the strings were played, so note s - 1 belongs to string s.
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(ns[static_cast<size_t>(s - 1)].x(), stringItem(s).x);
}

// A slide has to begin on a string and reaches nothing but strings. A string just left stays busy
// for its flash: coming back after 0.1 s is silent, after 0.45 s it plays again.
TEST(Violin, SlidesRunOnlyAlongTheStrings) {
    // The scripts in the table leave the finger down; the last argument holds the release they
    // share, at a point away from the items.
    expectPlays("Violin", {
        {"from a sound button on to the strings", "down " + on(1) + "\nmove " + on(4) + "\nmove " + on(5) + "\n",
         {item(1).sound}},
        {"from a string on to the sound buttons", "down " + on(9) + "\nmove " + on(1) + "\nmove " + on(2) + "\n",
         strings({6})},
        {"staying on one string", "down " + on(6) + "\nmove 265 352\nwait 0.5\nmove 270 356\n", strings({3})},
        {"back on to a string still flashing", "down " + on(6) + "\nmove " + on(7) + "\nwait 0.1\nmove " + on(6) + "\n",
         strings({3, 4})},
        {"back on to a string after its flash", "down " + on(6) + "\nmove " + on(7) + "\nwait 0.45\nmove " + on(6) + "\n",
         strings({3, 4, 3})},
    }, "wait 0.1\nup 1000 50\n");
}

// The taps come at 0, 0.3 and 0.45 s. The third one plays although it is 0.15 s after the second,
// so a tap that was passed over must not start the 0.4 s again.
TEST(Violin, AFlashingItemIsPassedOverByATouchDown) {
    auto r = play("Violin", "wait 0.1\ntap " + on(6) + "\nwait 0.3\ntap " + on(6) + "\nwait 0.15\ntap " + on(6) + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), strings({3, 3})) << "busy for 0.4 s";
}

TEST(Violin, ASlideFromNowhereWorksOnlyBeforeTheFirstRelease) {
    // At first the marker names string 1: reaching it does nothing, string 2 plays.
    std::string slide = "down 150 600\nmove " + on(4) + "\nmove " + on(5) + "\nup " + on(5) + "\n";
    // The extra tap hits nothing; it is there for its release, which resets the marker. The same
    // slide then gives no sound at all, not even from string 2.
    expectPlays("Violin", {{"before any release", slide, strings({2})}, {"after a release", "tap 150 600\n" + slide, {}}});
}

// Two strings and a sound button are held together, and the sounds come in the order the fingers
// went down.
TEST(Violin, SeveralFingersPlayAtOnce) {
    auto r = play("Violin", "wait 0.1\ndown " + on(4) + "\nfinger 1 down " + on(2) + "\nfinger 2 down " + on(8) +
                                "\nwait 0.1\nup " + on(4) + "\nfinger 1 up " + on(2) + "\nfinger 2 up " + on(8) + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{stringItem(1).sound, item(2).sound, stringItem(5).sound}));
    // Three fingers give six touch events, down and up, but three logged points, so a finger logs
    // its point once.
    EXPECT_EQ(r.count("log", "Vec2("), 3u);
}

}  // namespace
