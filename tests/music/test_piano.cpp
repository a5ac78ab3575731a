// The piano end to end: keys and tune buttons, tunes stopped by their id,
// silent slides and the slide marker's life, several fingers.
#include "tests/music/MusicTest.h"

using namespace musictest;

namespace {

// The functions below find an item by its position in the table, so n must equal that position
// counted from 1. A new row goes where its number puts it.
struct Item {
    int n;
    const char* image;
    float x, y;      // where it stands
    float tx, ty;    // a point that only this item covers
    const char* sound;
};
// White keys are touched below the black keys, black keys above the white ones.
const Item kItems[] = {
    {1, "Piano_Key_1.png", 213, 337, 213, 270, "Piano_1.mp3"},
    {2, "Piano_Key_2.png", 338, 337, 338, 270, "Piano_2.mp3"},
    {3, "Piano_Key_3.png", 463, 337, 463, 270, "Piano_3.mp3"},
    {4, "Piano_Key_4.png", 588, 337, 588, 270, "Piano_4.mp3"},
    {5, "Piano_Key_5.png", 713, 337, 713, 270, "Piano_5.mp3"},
    {6, "Piano_Key_6.png", 838, 337, 838, 270, "Piano_6.mp3"},
    {7, "Black_Main_Key_1.png", 275, 398, 275, 460, "Piano_7.mp3"},
    {8, "Black_Main_Key_1.png", 402, 398, 402, 460, "Piano_8.mp3"},
    {9, "Black_Main_Key_1.png", 654, 398, 654, 460, "Piano_9.mp3"},
    {10, "Black_Main_Key_1.png", 781, 398, 781, 460, "Piano_10.mp3"},
    {11, "Music_Press_Btn_1.png", 385, 535, 385, 535, "KeyMusic_9.mp3"},
    {12, "Music_Press_Btn_2.png", 525, 535, 525, 535, "KeyMusic_10.mp3"},
    {13, "Music_Press_Btn_3.png", 665, 535, 665, 535, "KeyMusic_11.mp3"},
};
// n must be 1 to 13. Nothing checks it, and 0 would read in front of the table.
const Item& item(int n) { return kItems[n - 1]; }
// Gives the script text for the point where this item has no rival. touch(7) is 275, 460: black
// key 7 reaches up to y 500 there, while white key 1 ends at y 422, so the touch can't go to the
// white key instead.
std::string touch(int n) { return at(item(n).tx, item(n).ty); }

class PianoItem : public ::testing::TestWithParam<Item> {};

// One run gives four dumps: untouched, 0.017 s after the touch, about 0.117 s after it, and 0.5 s
// after the release. They are read as d[0] to d[3], so adding a dump to the script shifts the
// later indexes.
TEST_P(PianoItem, PlaysFlashesAndReleasesANoteAtTheFinger) {
    const Item& it = GetParam();
    auto r = play("Make_Piano", "wait 0.1\ndump\ndown " + at(it.tx, it.ty) + "\nwait 0.017\ndump\nwait 0.1\ndump\nup " +
                                    at(it.tx, it.ty) + "\nwait 0.5\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{it.sound}));
    auto d = dumps(r);
    // Stops the test here if a dump is lacking, because the indexing below would read past the
    // end.
    ASSERT_EQ(d.size(), 4u);
    // Looks by image and place together, since the four black keys share one picture and the name
    // alone would not tell them apart.
    auto placed = pictureAt(d[0], it.image, it.x, it.y);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->get("scale"), "1.000,1.000");
    auto ns = notes(d[1]);
    ASSERT_EQ(ns.size(), 1u);
    EXPECT_EQ(ns[0].get("pos"), pos(it.tx, it.ty));
    auto flashing = pictureAt(d[2], it.image, it.x, it.y);
    // A steady fade from 255 to 180 over 0.15 s stands near 197 after 0.117 s, well inside the
    // range 180 to 230. Changing the waits in the script moves this number.
    EXPECT_LT(flashing->opacity(), 230) << "fades towards 180 in 0.15 s";
    EXPECT_GT(flashing->opacity(), 180);
    auto after = pictureAt(d[3], it.image, it.x, it.y);
    EXPECT_EQ(after->opacity(), 255);
    // Full opacity alone could be a moment within an animation; no running actions shows that the
    // flash has ended.
    EXPECT_EQ(after->actions(), 0);
}

INSTANTIATE_TEST_SUITE_P(Thirteen, PianoItem, ::testing::ValuesIn(kItems),
                         [](const ::testing::TestParamInfo<Item>& i) { return "Item" + std::to_string(i.param.n); });

TEST(Piano, WhiteKeyWinsOverTheBlackKeyAboveItUntilItIsBusy) {
    // White key 1 spans x 153..273, y 252..422; black key 7 x 239..311, y 296..500.
    auto r = play("Make_Piano", "wait 0.1\ntap 260 350\nwait 0.1\ntap 260 350\nwait 0.5\ntap 260 350\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{"Piano_1.mp3", "Piano_7.mp3", "Piano_1.mp3"}));
}

// Four taps in turn: tune 11, key 1, tune 12 and tune 12 again. The key in the middle shows that
// the remembered id belongs to the last tune and is not replaced by that of a key's sound.
TEST(Piano, ATuneButtonStopsTheTuneStartedLastByItsId) {
    auto r = play("Make_Piano", "wait 0.1\ntap " + touch(11) + "\nwait 0.5\ntap " + touch(1) + "\nwait 0.5\ntap " +
                                    touch(12) + "\nwait 0.5\ntap " + touch(12) + "\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The last argument 1 picks the second play of the same file; without it the first play is
    // found.
    int nine = playId(r, "KeyMusic_9.mp3"), ten = playId(r, "KeyMusic_10.mp3"), tenAgain = playId(r, "KeyMusic_10.mp3", 1);
    ASSERT_GT(nine, 0);
    // The two plays of one tune must have different ids, or the expected stop line could not tell
    // which of them was stopped.
    ASSERT_GT(tenAgain, ten);
    // The first tune stops nothing; a key sounds over the tune; the same button restarts its tune.
    EXPECT_EQ(sounds(r), (std::vector<std::string>{"play KeyMusic_9.mp3", "play Piano_1.mp3",
                                                   "stop #" + std::to_string(nine), "play KeyMusic_10.mp3",
                                                   "stop #" + std::to_string(ten), "play KeyMusic_10.mp3"}));
}

// The two holds fall on either side of the 0.3 s pulse: 0.5 s lets it finish, 0.1 s cuts it short.
// Both must end in the same state, with the tune still playing.
TEST(Piano, ReleasingATuneButtonBringsItBackAndLetsTheTunePlayOn) {
    struct Case {
        double hold;
        bool pulseDone;  // the 0.3 s pulse ran out while held
    } cases[] = {{0.5, true}, {0.1, false}};
    for (const Case& c : cases) {
        // The dumps come at the end of the hold, then 0.05 s and 0.2 s after the release. The
        // second lies inside the 0.15 s fade back, the third beyond it.
        auto r = play("Make_Piano", "wait 0.1\ndown " + touch(13) + "\nwait " + std::to_string(c.hold) + "\ndump\nup " +
                                        touch(13) + "\nwait 0.05\ndump\nwait 0.15\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = dumps(r);
        ASSERT_EQ(d.size(), 3u);
        // The tune button's picture belongs to one item, so its name is enough here. at(0) throws
        // if it is not in the dump, which fails the test instead of reading past the end.
        auto held = pictures(d[0], "Music_Press_Btn_3.png").at(0);
        auto returning = pictures(d[1], "Music_Press_Btn_3.png").at(0);
        auto back = pictures(d[2], "Music_Press_Btn_3.png").at(0);
        if (c.pulseDone) {
            EXPECT_EQ(held.opacity(), 255) << "the full pulse ran while the finger stayed";
            EXPECT_EQ(held.actions(), 0);
            EXPECT_EQ(returning.opacity(), 255);
        } else {
            EXPECT_LT(held.opacity(), 255);
            EXPECT_GT(returning.opacity(), held.opacity()) << "the pulse stops and the button fades back";
            EXPECT_LT(returning.opacity(), 255);
            // Exactly one action means the fade back has taken the place of the pulse. With both
            // running, they would pull the opacity in different directions.
            EXPECT_EQ(returning.actions(), 1);
        }
        EXPECT_EQ(back.opacity(), 255);
        EXPECT_EQ(back.actions(), 0) << "back within 0.15 s of the release";
        // The whole sound list is compared, so a stop caused by the release would show up as an
        // extra entry.
        EXPECT_EQ(sounds(r), (std::vector<std::string>{"play KeyMusic_11.mp3"})) << "the tune plays on";
    }
}

// The touch down is the single event that may sound. The keys reached afterwards must flash and
// send a note without playing anything.
TEST(Piano, ASlideFlashesEachKeyOnceInSilence) {
    // Down on white key 1, then across keys 2 to 6 below the black keys.
    std::string s = "wait 0.1\ndown " + touch(1) + "\n";
    // The first move enters key n and the second goes 10 units further inside it, so a handler
    // that reacted to every move would give two notes per key. The waits add up to 0.25 s, short
    // enough for key 1 to be still flashing at the dump; longer ones would break the action checks
    // at the end.
    for (int n = 2; n <= 6; ++n) s += "wait 0.05\nmove " + touch(n) + "\nmove " + at(item(n).tx + 10, item(n).ty) + "\n";
    s += "wait 0.017\ndump\nup " + touch(6) + "\n";
    auto r = play("Make_Piano", s);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{"Piano_1.mp3"}));
    auto d = r.dump();
    auto ns = notes(d);
    // The position check below pairs note n - 1 with key n, so it needs exactly six notes, in the
    // order the keys were reached.
    ASSERT_EQ(ns.size(), 6u) << "one note per key reached, none for moving within a key";
    // Each rises from where the finger reached its key.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(ns[static_cast<size_t>(n - 1)].x(), item(n).tx);
    for (int n = 1; n <= 6; ++n) {
        auto key = pictureAt(d, item(n).image, item(n).x, item(n).y);
        EXPECT_EQ(key->actions(), 1) << "key " << n << " flashing";
    }
}

// The waits of 0.4 s outlast a flash, so when the second move on to key 2 does nothing, the cause
// is the marker naming that key and not the key being busy.
TEST(Piano, SlidingBackOnToTheLastKeyWaitsForAnotherKey) {
    auto r = play("Make_Piano", "wait 0.1\ndown " + touch(1) + "\nwait 0.4\nmove " + touch(2) + "\nwait 0.4\nmove " +
                                    touch(2) + "\nwait 0.4\nmove " + touch(1) + "\nwait 0.017\ndump\nup " + touch(1) +
                                    "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Notes: key 1 (down), key 2 (slide), key 1 again (slide back after key 2).
    EXPECT_EQ(notes(r.dump()).size(), 3u);
    // Slides are silent, so the notes have to be counted to see the keys that were reached; the
    // sound list holds just the touch down.
    EXPECT_EQ(played(r), (std::vector<std::string>{"Piano_1.mp3"}));
}

TEST(Piano, ASlideOnToATuneButtonStartsNoTune) {
    auto r = play("Make_Piano",
                  "wait 0.1\ndown " + touch(8) + "\nmove 400 520\nmove " + touch(11) + "\nwait 0.017\ndump\nup 385 535\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{"Piano_8.mp3"}));
    // One note from the touch on key 8 and one from the slide on to the button. The two moves
    // after the touch add a single note between them.
    EXPECT_EQ(notes(r.dump()).size(), 2u);
    EXPECT_EQ(pictures(r.dump(), "Music_Press_Btn_1.png").at(0).actions(), 1) << "it flashes";
}

// The starting value of the marker differs from the value a release leaves, so the same slide is
// run in two separate games, the second with a tap first.
TEST(Piano, ASlideFromNowhereWorksOnlyBeforeTheFirstRelease) {
    // Before any release the marker names key 1: reaching key 1 does nothing, key 3 flashes.
    auto fresh = play("Make_Piano", "wait 0.1\ndown 900 700\nmove " + touch(1) + "\nmove " + touch(3) +
                                        "\nwait 0.017\ndump\nup " + touch(3) + "\n");
    ASSERT_EQ(fresh.status, 0) << fresh.err;
    EXPECT_TRUE(played(fresh).empty());
    auto ns = notes(fresh.dump());
    // One note and no more: key 1 is skipped because the marker already names it, while key 3
    // differs from the marker and reacts.
    ASSERT_EQ(ns.size(), 1u);
    EXPECT_EQ(ns[0].get("pos"), pos(item(3).tx, item(3).ty));
    // After a release a touch away from the keys leaves the marker at 0.
    auto later = play("Make_Piano", "wait 0.1\ntap 900 700\nwait 0.1\ndown 900 700\nmove " + touch(1) + "\nmove " +
                                        touch(3) + "\nwait 0.017\ndump\nup " + touch(3) + "\n");
    ASSERT_EQ(later.status, 0) << later.err;
    EXPECT_TRUE(played(later).empty());
    EXPECT_TRUE(notes(later.dump()).empty());
}

// Three white keys and a tune button go down without a wait between them, so no finger may block
// another. The dump is taken 0.017 s later, with the four fingers still down.
TEST(Piano, SeveralFingersPlayAChord) {
    auto r = play("Make_Piano", "wait 0.1\ndown " + touch(1) + "\nfinger 1 down " + touch(3) + "\nfinger 2 down " +
                                    touch(5) + "\nfinger 3 down " + touch(12) + "\nwait 0.017\ndump\nwait 0.5\n"
                                    "up " + touch(1) + "\nfinger 1 up " + touch(3) + "\nfinger 2 up " + touch(5) +
                                    "\nfinger 3 up " + touch(12) + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The order is that in which the fingers went down. This list leaves out stops, so it says
    // nothing about whether a sound was cut off.
    EXPECT_EQ(played(r), (std::vector<std::string>{"Piano_1.mp3", "Piano_3.mp3", "Piano_5.mp3", "KeyMusic_10.mp3"}));
    EXPECT_EQ(notes(r.dump()).size(), 4u);
}

}  // namespace
