// The toy computer end to end: each mode's keys and display, what a tap
// shows and plays, the word-label scales of the letters mode, the selected
// item and the busy keys, the press animation, home, back key, wide screen.
#include <gtest/gtest.h>

#include "tests/learning/LearningTest.h"

using namespace learningtest;

namespace {

// What the display shows after a tap in the letters mode.
struct LetterCase {
    // Keys count from 1, so A is 1 and Z is 26; the expected sound file, picture and big letter
    // are worked out from this number.
    int key;
    std::string word;
    // The length includes that space: " Ice Cream" has 10 characters and gets 0.65, " Umbrella"
    // has 9 and gets 0.8, " Donut" has 6 and stays at full size.
    float scale;  // of the word label; its text counts the leading space
};

// All cases share one run, each tapping its key and dumping the screen. Neighbouring cases use
// different keys, so no tap is ignored for asking for the item already on show.
TEST(ComputerLetters, WordLabelScalesWithTheLengthOfItsText) {
    const LetterCase cases[] = {
        {9, "Ice Cream", 0.65f},  {23, "Watermelon", 0.65f}, {24, "Xylophone", 0.65f},  // more than 9
        {21, "Umbrella", 0.8f},                                                        // exactly 9
        {19, "Snowman", 0.85f},   {7, "Grapes", 0.85f},      {15, "Orange", 0.85f},      // 8 and 7
        {18, "Rocket", 0.85f},    {22, "Violin", 0.85f},                                //
        {1, "Apple", 1.f},        {4, "Donut", 1.f},         {25, "YO YO", 1.f},        // 6 and fewer
        {3, "Car", 1.f},          {5, "Egg", 1.f},
    };
    std::string script = "wait 0.1\n";
    // One dump follows each tap, so dump i belongs to case i. The pause can be this short because
    // letter keys have no press animation to wait for.
    for (const LetterCase& c : cases) script += computerKey(c.key) + "wait 0.05\ndump\n";
    auto r = computer(1, script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    // The loop below indexes the cases by dump number, so a lost or extra dump has to stop the
    // test here.
    ASSERT_EQ(d.size(), std::size(cases));
    // Collected in tapping order and compared after the loop, so a missing, extra or swapped sound
    // shows up as well as a wrong one.
    std::vector<std::string> sounds;
    for (size_t i = 0; i < d.size(); ++i) {
        const LetterCase& c = cases[i];
        SCOPED_TRACE(c.word);
        sounds.push_back(numbered("ABC_Sound_%d.mp3", c.key));
        // The two labels are made anew in place: one of each on the screen.
        auto word = labelAt(d[i], 368.24f, 466.87f);
        auto big = labelAt(d[i], 376.72f, 615.12f);
        // labelAt gives nothing unless exactly one label stands at the spot, so an old label left
        // under the new one fails here too. It must also be an ASSERT, as both optionals are
        // dereferenced next.
        ASSERT_TRUE(word && big);
        EXPECT_EQ(word->get("text"), " " + c.word);
        EXPECT_NEAR(word->scaleX(), c.scale, 1e-3);
        EXPECT_NEAR(word->scaleY(), c.scale, 1e-3);
        EXPECT_EQ(word->get("color"), "254,33,134");
        EXPECT_EQ(word->get("z"), "11");
        // Key 9 gives 'A' + 8, which is 'I', the first letter of Ice Cream.
        EXPECT_EQ(big->get("text"), std::string(1, static_cast<char>('A' + c.key - 1)));
        EXPECT_EQ(big->get("scale"), "1.000,1.000");
        // Key captions sit one level deeper, so this counts just the big letter and the word.
        EXPECT_EQ(children(d[i], "Label").size(), 2u);
        // The picture changes image and keeps its place.
        auto pic = pictures(d[i], numbered("Comp_ABC_%d.png", c.key));
        ASSERT_EQ(pic.size(), 1u);
        EXPECT_EQ(pic[0].get("pos"), "661.31,475.35");
        EXPECT_EQ(pic[0].get("anchor"), "0.50,0.20");
        EXPECT_EQ(pic[0].get("z"), "11");
        // The letter keys themselves do not move.
        for (auto& k : pictures(d[i], "Computer_btn1.png")) EXPECT_EQ(k.actions(), 0);
    }
    EXPECT_EQ(played(r), sounds);
    // One stop per accepted tap, and here each tap is accepted.
    EXPECT_EQ(r.count("sound", "stopall"), std::size(cases));
}

// What differs between the modes for the key tests: the screen to start, how to tap key n, and
// which sound should answer.
struct ModeKeys {
    const char* name;
    int mode;
    // A pointer to one of the tap helpers, so that the same test body can drive letter keys, shape
    // buttons and colour keys.
    std::string (*key)(int);
    // A pattern with one %d for the key number, filled in by numbered().
    const char* sound;
};
// GoogleTest finds this by argument-dependent lookup and prints the mode's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const ModeKeys& m, std::ostream* os) { *os << m.name; }

// Letters and numbers share the same key positions, so both use computerKey; the mode number and
// the sound pattern tell them apart.
const ModeKeys kModes[] = {
    {"Letters", 1, computerKey, "ABC_Sound_%d.mp3"},
    {"Shapes", 2, shapeButton, "Shape_%d.mp3"},
    {"Numbers", 3, computerKey, "Number_Sound_%d.mp3"},
    {"Colours", 4, colourKey, "Color_%d.mp3"},
};

class ComputerKeys : public ::testing::TestWithParam<ModeKeys> {};

// The taps are 1, 1, 2, 1, 1 and the sounds 1, 2, 1: the second and the fifth tap ask for the item
// already on show. The 0.4 s waits let each press finish, so the animation cannot be what blocks
// them.
TEST_P(ComputerKeys, TheItemShownIgnoresASecondTapUntilAnotherKeyIsTapped) {
    const ModeKeys& m = GetParam();
    // Key 1's item is on show at the start, yet the first tap on it counts.
    auto r = computer(m.mode, "wait 0.1\n" + m.key(1) + "wait 0.4\n" + m.key(1) + "wait 0.4\n" + m.key(2) +
                                  "wait 0.4\n" + m.key(1) + "wait 0.4\n" + m.key(1) + "wait 0.4\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{numbered(m.sound, 1), numbered(m.sound, 2), numbered(m.sound, 1)}));
    // Every accepted tap first silences what was playing; an ignored one does not.
    EXPECT_EQ(r.count("sound", "stopall"), 3u);
}

// Key 2 is tapped in between so that item 1 is no longer on show when key 1 is tapped again. Only
// the running animation can then turn the third tap away.
TEST_P(ComputerKeys, AKeyStillAnimatingIsPassedOver) {
    const ModeKeys& m = GetParam();
    // Key 1, key 2, key 1 again 0.13 s after the first tap, then once more after 0.3 s.
    auto r = computer(m.mode, "wait 0.1\n" + m.key(1) + "wait 0.05\n" + m.key(2) + "wait 0.05\n" + m.key(1) +
                                  "wait 0.35\n" + m.key(1) + "wait 0.4\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Either the early or the late third tap shows item 1 again, never both.
    EXPECT_EQ(played(r), (std::vector<std::string>{numbered(m.sound, 1), numbered(m.sound, 2), numbered(m.sound, 1)}));
    auto plays = r.find("sound", "play ");
    ASSERT_EQ(plays.size(), 3u);
    // Both outcomes play the same three files, so the time between the first and the last is what
    // tells which of the two later taps on key 1 was accepted.
    double gap = plays[2].t - plays[0].t;
    // The letter keys do not animate: there the early tap counts and the late one finds item 1 on show.
    if (m.mode == 1) {
        // The early tap comes about 0.13 s after the first and the late one at least 0.35 s after
        // that, so the limits of 0.2 and 0.3 lie clear of both.
        EXPECT_LT(gap, 0.2) << "letters: the third tap is accepted at once";
    } else {
        EXPECT_GT(gap, 0.3) << "the third tap is ignored while key 1 animates";
    }
}

// The generator puts the mode's name in the test name instead of an index. GoogleTest wants these
// names unique and made of letters and digits, so keep to that when adding a mode.
INSTANTIATE_TEST_SUITE_P(Modes, ComputerKeys, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeKeys>& i) { return std::string(i.param.name); });

// The press animation: the key shows its pressed picture, and its caption
// (or swatch and swatch top) drops by (1, -5) for 0.15 s.
TEST(ComputerKeyPress, KeyFlipsAndItsCaptionDropsForHalfThePress) {
    struct Case {
        int mode;
        std::string (*key)(int);
        // Listed in drawing order, because they are matched by position with the child lines of
        // the dump.
        std::vector<int> childTags;  // the children that drop
        float cx, cy;                // their place inside the key
    };
    // A number key has one child, its caption with tag 5. A colour key has two at the same place,
    // the swatch with tag 5 and its top with tag 10. Letters are left out because their keys do
    // not animate, and shape buttons have their own test below.
    const Case cases[] = {{3, computerKey, {5}, 35, 25}, {4, colourKey, {5, 10}, 34, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // The dumps fall at about 0.07, 0.22 and 0.42 s after the tap: while the key is down,
        // after it has flipped back, and once the whole action has ended.
        auto r = computer(c.mode, "wait 0.1\n" + c.key(3) + "wait 0.07\ndump\nwait 0.15\ndump\nwait 0.2\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = dumps(r);
        ASSERT_EQ(d.size(), 3u);
        // Key 3 is the third key picture; its children follow it in the dump.
        auto keyAndChildren = [&](const std::vector<NodeLine>& dump) {
            // Collects key 3 followed by its children, so index 0 is the key and index i is the
            // child with childTags[i - 1].
            std::vector<NodeLine> out;
            int seen = 0;
            for (size_t i = 0; i < dump.size(); ++i) {
                const NodeLine& n = dump[i];
                if (n.depth != 2 || n.get("pos").empty()) continue;
                // Both pictures count as a key. In the first dump key 3 shows the pressed one, and
                // counting the normal picture alone would pick key 4 instead.
                bool key = n.get("image") == "Computer_btn1.png" || n.get("image") == "Computer_btn2.png";
                if (key && ++seen == 3) {
                    out.push_back(n);
                    // The dump lists children directly after their parent, so the run of depth 3
                    // lines ends where the next screen-level node begins.
                    for (size_t j = i + 1; j < dump.size() && dump[j].depth == 3; ++j) out.push_back(dump[j]);
                }
            }
            return out;
        };
        auto early = keyAndChildren(d[0]), late = keyAndChildren(d[1]), after = keyAndChildren(d[2]);
        // The key plus its children: 2 lines in the numbers mode, 3 in the colours mode. The size
        // must be right before the loop below indexes childTags.
        ASSERT_EQ(early.size(), 1 + c.childTags.size());
        ASSERT_EQ(after.size(), early.size());
        EXPECT_EQ(early[0].get("image"), "Computer_btn2.png");
        EXPECT_GT(early[0].actions(), 0);
        EXPECT_EQ(late[0].get("image"), "Computer_btn1.png") << "the second frame, 0.15 s in";
        EXPECT_EQ(after[0].get("image"), "Computer_btn1.png");
        // No action may be left running, since a key that is still animating refuses taps.
        EXPECT_EQ(after[0].actions(), 0);
        for (size_t i = 1; i < early.size(); ++i) {
            EXPECT_EQ(early[i].tag(), c.childTags[i - 1]);
            // With the numbers this is (36, 20) instead of (35, 25), with the colours (35, 26)
            // instead of (34, 31).
            EXPECT_NEAR(early[i].x(), c.cx + 1, 1e-3);
            EXPECT_NEAR(early[i].y(), c.cy - 5, 1e-3);
            EXPECT_NEAR(late[i].x(), c.cx, 1e-3);
            EXPECT_NEAR(late[i].y(), c.cy, 1e-3);
            EXPECT_NEAR(after[i].x(), c.cx, 1e-3);
            EXPECT_NEAR(after[i].y(), c.cy, 1e-3);
        }
    }
}

// These buttons keep their picture and shrink in height instead. The first dump catches the
// squeeze under way, the second finds the button back at full size with no action running.
TEST(ComputerKeyPress, ShapeButtonsSqueezeForTheirPress) {
    auto r = computer(2, "wait 0.1\n" + shapeButton(4) + "wait 0.14\ndump\nwait 0.3\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    auto mid = pictures(d[0], "Shape_Btn_4.png"), after = pictures(d[1], "Shape_Btn_4.png");
    ASSERT_EQ(mid.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    // Exact on purpose: the squeeze leaves the width alone, so the value must still be 1 and not
    // merely near it.
    EXPECT_EQ(mid[0].scaleX(), 1.f);
    EXPECT_LT(mid[0].scaleY(), 0.95f) << "on its way to 0.9";
    // Together with the line above this allows 0.9 up to 0.95, which leaves room for frame timing
    // but not for a squeeze that goes past its target.
    EXPECT_GE(mid[0].scaleY(), 0.9f);
    EXPECT_EQ(after[0].get("scale"), "1.000,1.000");
    EXPECT_EQ(after[0].actions(), 0);
}

// ---- layout ------------------------------------------------------------

struct DisplayItem {
    std::string kind;   // Sprite or Label
    std::string what;   // image or text
    // Kept as the text the dump prints, decimals included, so they are compared as strings with no
    // tolerance.
    std::string pos, anchor, scale, z;
};

// The expected screen of one mode, in the order it is drawn: frame, keys, display items,
// thumbnails.
struct ModeLayout {
    const char* name;
    int mode;
    size_t keys;
    std::string keyImage;  // of key 1 ("%d" for numbered buttons)
    std::string keyScale;
    // Left empty where the keys carry no text; the caption count and texts are then not compared.
    std::vector<std::string> captions;  // of keys 1, 2 and the last
    std::vector<DisplayItem> display;   // screen-level pictures and labels after the keys
};
void PrintTo(const ModeLayout& m, std::ostream* os) { *os << m.name; }

class ComputerLayout : public ::testing::TestWithParam<ModeLayout> {};

// Checks one dump taken before any tap, cutting the screen's direct children into background, home
// button, N keys, display items and five thumbnails. The cuts rely on drawing order, so a new node
// among them shifts the indexes used here.
TEST_P(ComputerLayout, FrameKeysDisplayAndStrip) {
    const ModeLayout& m = GetParam();
    auto r = computer(m.mode, "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    // Keeps the screen's direct children and drops deeper nodes such as key captions, so that
    // positions in this list can be counted.
    auto top = [&] {
        std::vector<NodeLine> out;
        for (auto& n : d)
            if (n.depth == 2) out.push_back(n);
        return out;
    }();
    // Guards the indexing below. The letters mode needs at least 2 + 26 + 3 + 5 = 36 nodes; the
    // exact counts are checked further down, once the display items and thumbnails are separated.
    ASSERT_GE(top.size(), 2 + m.keys + m.display.size() + 5);
    EXPECT_EQ(top[0].get("image"), "Computer_Bg.png");
    EXPECT_EQ(top[0].get("pos"), "512.00,384.00");
    EXPECT_EQ(top[1].get("image"), "level.png");
    EXPECT_EQ(top[1].get("pos"), "965.00,710.00");
    // Keys in the order 1 to N.
    for (size_t n = 1; n <= m.keys; ++n) {
        // Background and home button take indexes 0 and 1, so key 1 is at index 2.
        const NodeLine& k = top[1 + n];
        // Shape buttons each have their own picture, so button 4 expects Shape_Btn_4.png; the
        // other modes repeat one picture and use the name as it stands.
        std::string image = m.keyImage.find("%d") != std::string::npos ? numbered(m.keyImage.c_str(), static_cast<int>(n))
                                                                       : m.keyImage;
        EXPECT_EQ(k.get("image"), image) << "key " << n;
        EXPECT_EQ(k.get("scale"), m.keyScale) << "key " << n;
    }
    // Captions (tag 5, white, size 35) of the keys that have them.
    std::vector<std::string> captions;
    // Walks the full dump, not the screen-level list, because captions are children of the keys.
    // Colour keys hold sprites there, which the kind test leaves out.
    for (auto& n : d)
        if (n.depth == 3 && n.kind == "Label") {
            EXPECT_EQ(n.tag(), 5);
            EXPECT_EQ(n.get("color"), "255,255,255");
            EXPECT_EQ(n.get("pos"), "35.00,25.00") << "on the middle of the key's face";
            captions.push_back(n.get("text"));
        }
    if (!m.captions.empty()) {
        ASSERT_EQ(captions.size(), m.keys);
        EXPECT_EQ(captions[0], m.captions[0]);
        EXPECT_EQ(captions[1], m.captions[1]);
        EXPECT_EQ(captions.back(), m.captions[2]);
    }
    // The mode's display items, then the strip, in drawing order (z 0 before z 11).
    std::vector<NodeLine> rest(top.begin() + 2 + static_cast<long>(m.keys), top.end());
    std::vector<NodeLine> thumbs, display;
    // Sorts by image name, so thumbnails and display items are each checked in their own order,
    // however the two groups are mixed.
    for (auto& n : rest) (n.get("image").rfind("Computer_Thumb_", 0) == 0 ? thumbs : display).push_back(n);
    // This count is exact, so a stray node at screen level, say a second word label, fails here.
    ASSERT_EQ(display.size(), m.display.size());
    for (size_t i = 0; i < display.size(); ++i) {
        const DisplayItem& e = m.display[i];
        SCOPED_TRACE(e.what);
        EXPECT_EQ(display[i].kind, e.kind);
        EXPECT_EQ(display[i].get(e.kind == "Label" ? "text" : "image"), e.what);
        EXPECT_EQ(display[i].get("pos"), e.pos);
        EXPECT_EQ(display[i].get("anchor"), e.anchor);
        EXPECT_EQ(display[i].get("scale"), e.scale);
        EXPECT_EQ(display[i].get("z"), e.z);
        if (e.kind == "Label") {
            EXPECT_EQ(display[i].get("color"), "254,33,134");
        }
    }
    ASSERT_EQ(thumbs.size(), 5u);
    for (int i = 1; i <= 5; ++i) {
        const NodeLine& t = thumbs[static_cast<size_t>(i - 1)];
        EXPECT_EQ(t.get("image"), numbered("Computer_Thumb_%d.png", i));
        EXPECT_EQ(t.x(), 75.f);
        // Thumbnails go down in steps of 95: the first at 680, the fifth at 300. These whole
        // numbers are exact in a float, so plain equality is enough.
        EXPECT_EQ(t.y(), 680.f - 95.f * static_cast<float>(i - 1));
        // The thumbnail of the current mode is tinted grey. That goes for mode 5 as well, although
        // it has neither keys nor display.
        EXPECT_EQ(t.get("color"), i == m.mode ? "166,166,166" : "255,255,255") << "thumbnail " << i;
    }
}

// Display items stand in drawing order. In the colours mode the swatch has z 0 and the word z 11,
// so the swatch must be listed first.
const ModeLayout kLayouts[] = {
    {"Letters", 1, 26, "Computer_btn1.png", "1.000,1.000", {"A", "B", "Z"},
     {{"Sprite", "Comp_ABC_1.png", "661.31,475.35", "0.50,0.20", "1.000,1.000", "11"},
      {"Label", "A", "376.72,615.12", "0.50,0.50", "1.000,1.000", "11"},
      {"Label", " Apple", "368.24,466.87", "0.50,0.50", "1.000,1.000", "11"}}},
    {"Shapes", 2, 14, "Shape_Btn_%d.png", "1.000,1.000", {},
     {{"Sprite", "Shape_1.png", "512.00,550.00", "0.50,0.20", "1.000,1.000", "11"},
      {"Label", " Arrow", "512.00,466.87", "0.50,0.50", "1.000,1.000", "11"}}},
    {"Numbers", 3, 26, "Computer_btn1.png", "1.000,1.000", {"1", "2", "26"},
     {{"Label", "1", "512.00,615.12", "0.50,0.50", "1.000,1.000", "11"},
      {"Label", " One", "512.00,466.87", "0.50,0.50", "1.000,1.000", "11"}}},
    {"Colours", 4, 11, "Computer_btn1.png", "1.500,1.500", {},
     {{"Sprite", "Color_Learn_Thumb.png", "512.00,614.00", "0.50,0.50", "0.700,0.700", "0"},
      {"Label", " RED", "512.00,451.87", "0.50,0.50", "1.000,1.000", "11"}}},
    {"NoMode", 5, 0, "", "", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Modes, ComputerLayout, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<ModeLayout>& i) { return std::string(i.param.name); });

TEST(ComputerLayout, KeysStandAtTheirTablePlaces) {
    struct Case {
        int mode;
        // Matched as a prefix, so "Shape_Btn_" takes in the numbered pictures of all the shape
        // buttons.
        std::string image;
        std::vector<std::pair<int, std::string>> keys;  // key n, its position
    };
    // A sample of keys from each mode, with positions as the dump prints them. For colours, key 5
    // is 260 + 4 * 125 = 760 and key 11, the sixth of the lower row, is 232 + 5 * 115 = 807.
    const Case cases[] = {
        {1, "Computer_btn1.png", {{1, "342.78,274.68"}, {5, "650.27,275.68"}, {6, "229.96,224.76"}, {13, "773.57,222.77"},
                                  {14, "192.53,167.36"}, {22, "823.49,165.86"}, {23, "384.71,108.95"}, {26, "622.32,110.45"}}},
        {2, "Shape_Btn_", {{1, "287.87,263.28"}, {5, "731.14,264.28"}, {6, "214.99,191.40"}, {11, "808.51,191.40"},
                           {12, "388.70,124.01"}, {14, "634.30,122.51"}}},
        // Colour keys: x 260 + 125 steps in the upper row, 232 + 115 steps in the lower one.
        {4, "Computer_btn1.png", {{1, "260.00,240.00"}, {2, "385.00,240.00"}, {5, "760.00,240.00"}, {6, "232.00,151.00"},
                                  {7, "347.00,151.00"}, {11, "807.00,151.00"}}},
    };
    for (const Case& c : cases) {
        auto r = computer(c.mode, "wait 0.1\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<NodeLine> keys;
        for (auto& n : children(r.dump(), "Sprite"))
            if (n.get("image").rfind(c.image, 0) == 0) keys.push_back(n);
        for (auto& [n, pos] : c.keys) {
            // Keys are collected in drawing order, so key n is entry n - 1; this keeps the index
            // in range when keys are missing.
            ASSERT_LE(static_cast<size_t>(n), keys.size());
            EXPECT_EQ(keys[static_cast<size_t>(n - 1)].get("pos"), pos) << "mode " << c.mode << " key " << n;
        }
    }
}

TEST(ComputerColours, SwatchTopSitsInsideTheSwatchAndEachKeyHoldsBoth) {
    auto r = computer(4, "wait 0.1\ndump\n" + colourKey(6) + "wait 0.4\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    // Stops one short of the end because the body looks at the line after the current one, where a
    // swatch's first child would be.
    for (size_t i = 0; i + 1 < d[0].size(); ++i) {
        const NodeLine& n = d[0][i];
        // Depth tells the two uses of this picture apart: at depth 2 it is the big swatch of the
        // display, at depth 3 the small one on a key.
        if (n.depth == 2 && n.get("image") == "Color_Learn_Thumb.png") {
            EXPECT_EQ(d[0][i + 1].depth, 3);
            EXPECT_EQ(d[0][i + 1].get("image"), "Color_Learn_ThumbTop.png");
            EXPECT_EQ(d[0][i + 1].get("pos"), "150.00,150.00");
            EXPECT_EQ(d[0][i + 1].get("scale"), "1.000,1.000");
        }
        if (n.depth == 3 && n.tag() == 5) {
            EXPECT_EQ(n.get("image"), "Color_Learn_Thumb.png");
            EXPECT_EQ(n.get("scale"), "0.110,0.110");
            EXPECT_EQ(n.get("pos"), "34.00,31.00");
        }
    }
    // Key 6: orange, exactly (255, 127, 0), on the display with its name.
    auto swatch = pictures(d[1], "Color_Learn_Thumb.png");
    // Just one, because pictures() looks at screen level and so passes over the swatches inside
    // the keys.
    ASSERT_EQ(swatch.size(), 1u);
    EXPECT_EQ(swatch[0].get("color"), "255,127,0");
    auto word = labelAt(d[1], 512, 451.87f);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->get("text"), " ORANGE");
    EXPECT_EQ(played(r), (std::vector<std::string>{"Color_6.mp3"}));
}

TEST(ComputerNumbers, BigNumberAndHyphenatedWordReplaceThePreviousOnes) {
    auto r = computer(3, "wait 0.1\n" + computerKey(23) + "wait 0.05\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    auto big = labelAt(d, 512, 615.12f);
    auto word = labelAt(d, 512, 466.87f);
    ASSERT_TRUE(big && word);
    EXPECT_EQ(big->get("text"), "23");
    EXPECT_EQ(word->get("text"), " Twenty-three");
    // " Twenty-three" has 13 characters and would shrink to 0.65 under the rule for letters.
    EXPECT_EQ(word->get("scale"), "1.000,1.000") << "no length scaling outside the letters mode";
    // The starting "1" and " One" must be gone, not just covered by the new labels.
    EXPECT_EQ(children(d, "Label").size(), 2u);
    EXPECT_TRUE(pictures(d, "Comp_ABC_1.png").empty());
    EXPECT_EQ(played(r), (std::vector<std::string>{"Number_Sound_23.mp3"}));
}

TEST(ComputerShapes, PictureAndNameFollowTheButton) {
    // The two names a careless table misspells, shown as the voice says them.
    const std::pair<int, const char*> cases[] = {{4, " Oval"}, {7, " Hexagon"}};
    // Each button gets a run of its own, so the list of sounds holds that one shape and nothing
    // from an earlier tap.
    for (auto [n, text] : cases) {
        SCOPED_TRACE(text);
        auto r = computer(2, "wait 0.1\n" + shapeButton(n) + "wait 0.05\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = r.dump();
        auto pic = pictures(d, numbered("Shape_%d.png", n));
        ASSERT_EQ(pic.size(), 1u);
        EXPECT_EQ(pic[0].get("pos"), "512.00,550.00");
        auto word = labelAt(d, 512, 466.87f);
        ASSERT_TRUE(word);
        EXPECT_EQ(word->get("text"), text);
        // " Hexagon" has 8 characters, which in the letters mode would mean 0.85.
        EXPECT_EQ(word->get("scale"), "1.000,1.000") << "shape names keep their size";
        EXPECT_EQ(played(r), (std::vector<std::string>{numbered("Shape_%d.mp3", n)}));
    }
}

// ---- leaving -----------------------------------------------------------

TEST(ComputerExits, HomeButtonPulsesAndFadesToTheChooserHalfASecondLater) {
    // The dump at 0.15 s catches the button while it grows; the further 0.6 s carries the run past
    // the half second before the scene changes.
    auto r = computer(2, "wait 0.1\n" + homeButton() + "wait 0.15\ndump\nwait 0.6\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3"}));
    auto home = pictures(dumps(r)[0], "level.png");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_GT(home[0].scaleX(), 1.05f) << "on its way to 1.12";
    auto scene = r.first("scene", "Level_Screen");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->details, "Level_Screen fade 0.7");
    auto click = r.first("sound", "Button_Clik.mp3");
    // Measured from the click sound to the scene change, so the script's own waits do not enter
    // into it.
    EXPECT_NEAR(scene->t - click->t, 0.5, 0.02);
}

TEST(ComputerExits, BackKeyStopsSoundsAndCutsToTheChooser) {
    // The other key is pressed first, so a screen that left on just any key would show an extra
    // scene in the count below.
    auto r = computer(1, "wait 0.1\n" + computerKey(3) + "wait 0.1\nkey other\nwait 0.1\nkey back\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 2u) << "the other key does nothing";
    EXPECT_EQ(scenes[1], "Level_Screen cut");
    auto stops = r.find("sound", "stopall");
    // One stop comes from the accepted letter tap, the other from the back key.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(played(r), (std::vector<std::string>{"ABC_Sound_3.mp3", "Button_Clik.mp3"}));
}

TEST(ComputerWideScreen, SqueezedLayoutStillHitsTheKeyUnderTheFinger) {
    // Key 5 of the numbers mode at (650.27, 275.68) is drawn 0.75 times as far from the centre.
    float drawnX = 512 + (650.27f - 512) * 0.75f;
    // The first tap aims at where key 5 is drawn, 512 + 138.27 * 0.75 or about 615.70, the second
    // at its place in the unsqueezed table. One sound in total shows that taps are matched against
    // the squeezed picture.
    auto r = computer(3, "wait 0.1\ndump\n" + tap(drawnX, 275.68f) + "wait 0.4\n" + tap(650.27f, 275.68f) + "wait 0.4\n",
                      {"--size", "1280x720"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    ASSERT_FALSE(d.empty());
    // The first line of the dump is the root node, which carries the squeeze for everything below
    // it.
    EXPECT_EQ(d[0].get("scale"), "0.750,1.000");
    // The second tap lands right of key 5 on the squeezed screen: nothing there.
    EXPECT_EQ(played(r), (std::vector<std::string>{"Number_Sound_5.mp3"}));
}

TEST(ComputerNoMode, AnUnknownModeBuildsNoKeys) {
    // The dump is taken before the taps. These then try the places of all three key layouts, and
    // none may play a sound.
    auto r = computer(0, "wait 0.1\ndump\n" + computerKey(1) + shapeButton(1) + colourKey(1) + "wait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    EXPECT_TRUE(pictures(d, "Computer_btn1.png").empty());
    EXPECT_TRUE(children(d, "Label").empty());
    // The thumbnails are built even without a valid mode, so the child can still choose one.
    EXPECT_EQ(pictures(d, "Computer_Thumb_1.png").size(), 1u);
    EXPECT_TRUE(played(r).empty());
}

}  // namespace
