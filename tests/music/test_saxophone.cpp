// The saxophone end to end: keys that silence everything, tune buttons that
// vanish while held and stop the last tune by its id, several fingers.
#include "tests/music/MusicTest.h"

using namespace musictest;

namespace {

// Serves both the keys and the tune buttons; x and y are the picture's centre, used to touch it
// and to find it in a dump. n counts from 1 within its own table, so key 1 and tune 1 are
// different buttons.
struct Key {
    int n;
    float x, y;
};
const Key kKeys[] = {{1, 507.01f, 483.84f}, {2, 573.9f, 551.72f}, {3, 648.78f, 607.63f}, {4, 730.64f, 641.58f}};
// The sound number is the tune number plus 8: tune 1 plays KeyMusic_9.mp3 and tune 3 plays
// KeyMusic_11.mp3.
const Key kTunes[] = {{1, 243.44f, 313.12f}, {2, 360.25f, 229.25f}, {3, 466.08f, 332.09f}};
// GoogleTest finds this by the argument's type and prints the number in failure messages in place
// of the raw bytes. It has to stay in the same namespace as Key.
void PrintTo(const Key& k, std::ostream* os) { *os << k.n; }

std::string key(int n) { return at(kKeys[n - 1].x, kKeys[n - 1].y); }
std::string tune(int t) { return at(kTunes[t - 1].x, kTunes[t - 1].y); }
std::string keyImage(int n) { return "Saxo_Btn_" + std::to_string(n) + ".png"; }
std::string tuneImage(int t) { return "Music_Press_Btn_" + std::to_string(t) + ".png"; }
// Throws if the button is not in the dump, so a button that has gone altogether is not mistaken
// for one at opacity 0.
int tuneOpacity(const std::vector<NodeLine>& d, int t) { return pictures(d, tuneImage(t)).at(0).opacity(); }

class SaxophoneKey : public ::testing::TestWithParam<Key> {};

// The key is tapped, not held, so the pulse has to run on after the release. The dumps come 0.15 s
// after the tap, while the key is growing, and 0.5 s later, when it must be back to its own size.
TEST_P(SaxophoneKey, SilencesEverythingPlaysItsNotePulsesAndSendsANoteFromTheBell) {
    const Key& k = GetParam();
    auto r = play("Xophone", "wait 0.1\ntap " + key(k.n) + "\nwait 0.15\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The order matters: a stopall after the play would silence the key's own note.
    EXPECT_EQ(sounds(r), (std::vector<std::string>{"stopall", "play Flute_" + std::to_string(k.n) + ".mp3"}));
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    auto pulsing = pictureAt(d[0], keyImage(k.n), k.x, k.y);
    ASSERT_TRUE(pulsing);
    EXPECT_GT(pulsing->scaleX(), 1.05f) << "grows towards 1.12";
    auto ns = notes(d[0]);
    ASSERT_EQ(ns.size(), 1u);
    // The same x is expected for all four keys, none of which stands there; key 1, for one, is at
    // 507.01. A note that rose from the touched key would fail here.
    EXPECT_EQ(ns[0].x(), 235.46f);
    EXPECT_EQ(pictureAt(d[1], keyImage(k.n), k.x, k.y)->get("scale"), "1.000,1.000");
}

INSTANTIATE_TEST_SUITE_P(Four, SaxophoneKey, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<Key>& i) { return "Key" + std::to_string(i.param.n); });

class SaxophoneTune : public ::testing::TestWithParam<Key> {};

// The dumps come 0.3 s into the hold, then 0.1 s and 0.2 s after the release. A steady return over
// 0.15 s is near opacity 170 at the first of the last two, hence the open range between 0 and 255,
// and complete at the second.
TEST_P(SaxophoneTune, StartsItsTuneAndIsInvisibleWhileHeld) {
    const Key& t = GetParam();
    auto r = play("Xophone", "wait 0.1\ndown " + tune(t.n) + "\nwait 0.3\ndump\nup " + tune(t.n) +
                                 "\nwait 0.1\ndump\nwait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The first tune press of a screen stops nothing, and releasing leaves the tune playing.
    EXPECT_EQ(sounds(r), (std::vector<std::string>{"play KeyMusic_" + std::to_string(t.n + 8) + ".mp3"}));
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(tuneOpacity(d[0], t.n), 0);
    EXPECT_TRUE(notes(d[0]).empty()) << "a tune button sends no note";
    EXPECT_GT(tuneOpacity(d[1], t.n), 0);
    EXPECT_LT(tuneOpacity(d[1], t.n), 255);
    EXPECT_EQ(tuneOpacity(d[2], t.n), 255) << "back 0.15 s after the release";
}

INSTANTIATE_TEST_SUITE_P(Three, SaxophoneTune, ::testing::ValuesIn(kTunes),
                         [](const ::testing::TestParamInfo<Key>& i) { return "Tune" + std::to_string(i.param.n); });

// Two ways of stopping are told apart: tune 2 stops tune 1 by its id, whereas the key stops
// everything at once and needs no id.
TEST(Saxophone, ATuneStopsTheTuneBeforeItByIdAndAKeyStopsEverything) {
    auto r = play("Xophone", "wait 0.1\ntap " + tune(1) + "\nwait 0.3\ntap " + tune(2) + "\nwait 0.3\ntap " + key(2) +
                                 "\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    int first = playId(r, "KeyMusic_9.mp3");
    ASSERT_GT(first, 0);
    EXPECT_EQ(sounds(r), (std::vector<std::string>{"play KeyMusic_9.mp3", "stop #" + std::to_string(first),
                                                   "play KeyMusic_10.mp3", "stopall", "play Flute_2.mp3"}));
}

// Each script is judged by the number of plays alone. A tune button is busy until it has come
// back, 0.15 s after the release, so a tap after 0.05 s is lost and one after 0.2 s counts. For a
// key the limit lies between 0.3 s and 0.45 s after the press.
TEST(Saxophone, ButtonsAndKeysAreBusyForAWhile) {
    struct Case {
        const char* what;
        std::string script;
        size_t plays;
    } cases[] = {
        {"a tune button 0.05 s after its release", "down " + tune(1) + "\nwait 0.3\nup " + tune(1) +
                                                        "\nwait 0.05\ntap " + tune(1) + "\n", 1},
        {"a tune button 0.2 s after its release", "down " + tune(1) + "\nwait 0.3\nup " + tune(1) +
                                                       "\nwait 0.2\ntap " + tune(1) + "\n", 2},
        {"a key 0.3 s after its press", "tap " + key(3) + "\nwait 0.3\ntap " + key(3) + "\n", 1},
        {"a key 0.45 s after its press", "tap " + key(3) + "\nwait 0.45\ntap " + key(3) + "\n", 2},
        {"a slide across the keys", "down " + key(1) + "\nmove " + key(2) + "\nmove " + key(3) + "\nmove " + key(4) +
                                        "\nwait 0.5\nup " + key(4) + "\n", 1},
    };
    for (auto& c : cases) {
        // Each case gets its own run, so no busy button or playing tune carries over from the case
        // before.
        auto r = play("Xophone", "wait 0.1\n" + c.script + "wait 0.1\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // Stops are not counted, so the stopall that comes with a key does not raise the number.
        EXPECT_EQ(played(r).size(), c.plays) << c.what;
    }
}

TEST(Saxophone, AKeyOverATuneButtonPlaysTheKeyThenStartsTheTune) {
    // A large key 1 reaches down over tune button 3.
    testsupport::BrokenAssets big(plainPictures({{"Saxo_Btn_1.png", {200, 400}}}));
    auto r = play("Xophone", "wait 0.1\ntap 470 330\nwait 0.1\n", {"--assets", big.dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sounds(r), (std::vector<std::string>{"stopall", "play Flute_1.mp3", "play KeyMusic_11.mp3"}));
}

// The finger that pressed first lifts last, so the shared active button is already cleared when
// button 1 is released. The final release must bring it back all the same.
TEST(Saxophone, SeveralFingersAndNoButtonStaysHiddenOnceAllAreUp) {
    // Finger 0 holds tune button 1; finger 1 presses button 2 and lifts first,
    // which returns button 2 and clears the shared active button.
    auto r = play("Xophone", "wait 0.1\ndown " + tune(1) + "\nfinger 1 down " + tune(2) + "\nfinger 2 down " + key(4) +
                                 "\nwait 0.3\nfinger 1 up " + tune(2) + "\nfinger 2 up " + key(4) +
                                 "\nwait 0.3\ndump\nup " + tune(1) + "\nwait 0.3\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    int first = playId(r, "KeyMusic_9.mp3");
    EXPECT_EQ(sounds(r), (std::vector<std::string>{"play KeyMusic_9.mp3", "stop #" + std::to_string(first),
                                                   "play KeyMusic_10.mp3", "stopall", "play Flute_4.mp3"}));
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(tuneOpacity(d[0], 1), 0) << "still held";
    // Button 2 returns on its own finger's release, although finger 0 is still down.
    EXPECT_EQ(tuneOpacity(d[0], 2), 255);
    EXPECT_EQ(tuneOpacity(d[1], 1), 255) << "back once every finger is up";
}

}  // namespace
