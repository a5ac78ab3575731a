// The words, shapes, numbers and colours the learning screens teach, read
// back from the binary: every item the toy computer shows on its display and
// every word the quiz judges against, spelled exactly.
#include <gtest/gtest.h>

#include "tests/learning/LearningTest.h"

using namespace learningtest;

namespace {

// Position gives the number: entry i belongs to key i + 1 on the computer and to word i + 1 in the
// quiz. Both screens are checked against this one list, so its order, capitals and spaces all
// count.
const std::vector<std::string> kAbc = {
    "Apple", "Ball", "Car",    "Donut",   "Egg",   "Fish",     "Grapes", "Heart",      "Ice Cream",
    "Jar",   "Kite", "Lion",   "Mug",     "Nest",  "Orange",   "Pizza",  "Queen",      "Rocket",
    "Snowman", "Train", "Umbrella", "Violin", "Watermelon", "Xylophone", "YO YO", "Zebra"};
// In button order, which is also the quiz's word order; Oval and Ellipse are separate entries, 4
// and 9.
const std::vector<std::string> kShapes = {"Arrow",   "Circle",  "Cross",    "Oval",      "Heart",
                                          "Heptagon", "Hexagon", "Octagon",  "Ellipse",   "Pentagon",
                                          "Rectangle", "Rhombus", "Square", "Star"};
const std::vector<std::string> kFirstTwenty = {
    "One",    "Two",    "Three",    "Four",    "Five",    "Six",       "Seven",    "Eight",    "Nine",     "Ten",
    "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty"};
// Puts the given words after the common first twenty, so entry 20 is the word for 21. It reads
// kFirstTwenty while the globals are being set up, so that list has to stay defined above the two
// that call this.
std::vector<std::string> withTwenties(std::vector<std::string> twenties) {
    std::vector<std::string> all = kFirstTwenty;
    all.insert(all.end(), twenties.begin(), twenties.end());
    return all;
}
// The computer shows 21 to 26 with a hyphen.
const std::vector<std::string> kComputerNumbers =
    withTwenties({"Twenty-one", "Twenty-two", "Twenty-three", "Twenty-four", "Twenty-five", "Twenty-six"});
// The quiz has the same numbers without the hyphen, so the two lists cannot be merged.
const std::vector<std::string> kQuizNumbers =
    withTwenties({"Twentyone", "Twentytwo", "Twentythree", "Twentyfour", "Twentyfive", "Twentysix"});

// The colour is held as the "r,g,b" text of the dump and compared as a string.
struct Colour {
    std::string name, rgb;
};
// The first eleven are the colours on the computer's keys, in key order; the quiz uses all
// fourteen.
const std::vector<Colour> kColours = {
    {"RED", "255,0,0"},       {"BLUE", "0,0,255"},      {"GREEN", "0,255,0"},     {"YELLOW", "255,255,0"},
    {"MAGENTA", "255,0,255"}, {"ORANGE", "255,127,0"},  {"GRAY", "166,166,166"},  {"WHITE", "255,255,255"},
    {"BLACK", "0,0,0"},       {"PURPLE", "155,48,231"}, {"PINK", "253,61,191"},   {"BROWN", "195,90,32"},
    {"LIME", "41,253,47"},    {"GOLDEN", "217,164,50"}};

// The word label on the display after each tap (the label of z-order 11 whose
// text starts with a space).
std::vector<std::string> wordsShown(const RunResult& r) {
    // Each matching label adds an entry with its leading space cut off, so a leftover word makes
    // the list longer and the comparison fails. The big letter or number is passed over because
    // its text has no such space.
    std::vector<std::string> out;
    for (auto& d : dumps(r)) {
        for (auto& n : children(d, "Label"))
            if (n.get("z") == "11" && n.get("text").rfind(' ', 0) == 0) out.push_back(n.get("text").substr(1));
    }
    return out;
}

struct ComputerSet {
    const char* name;
    int mode;
    std::vector<std::string> words;
    // Taps key n of this mode; words[n - 1] is what the display should then show.
    std::string (*key)(int);
};

// Lets GoogleTest name the set in failure messages instead of printing its bytes.
void PrintTo(const ComputerSet& s, std::ostream* os) { *os << s.name; }

class ComputerContent : public ::testing::TestWithParam<ComputerSet> {};

// Taps each key once and compares the whole sequence of words, so a wrong spelling, a swapped
// entry and an ignored tap all fail.
TEST_P(ComputerContent, EveryKeyShowsItsWordAsSpelled) {
    const ComputerSet& set = GetParam();
    // Last key first, so that key 1 is accepted although item 1 is on show.
    std::string script = "wait 0.1\ndump\n";
    // The 0.35 s pause comes before each dump, which also keeps the next tap clear of the press
    // just made.
    for (int n = static_cast<int>(set.words.size()); n >= 1; --n) script += set.key(n) + "wait 0.35\ndump\n";
    auto r = computer(set.mode, script);
    ASSERT_EQ(r.status, 0) << r.err;
    // The dump before the first tap shows item 1. For letters the list is therefore Apple, Zebra,
    // YO YO and so on back to Apple, 27 entries in all.
    std::vector<std::string> expected = {set.words[0]};
    // Counts from size down to 1 and indexes with n - 1, because an unsigned n tested against 0
    // would wrap round and not end.
    for (size_t n = set.words.size(); n >= 1; --n) expected.push_back(set.words[n - 1]);
    EXPECT_EQ(wordsShown(r), expected);
}

std::string numberKey(int n) { return computerKey(n); }

INSTANTIATE_TEST_SUITE_P(Modes, ComputerContent,
                         ::testing::Values(ComputerSet{"Letters", 1, kAbc, computerKey},
                                           ComputerSet{"Shapes", 2, kShapes, shapeButton},
                                           ComputerSet{"Numbers", 3, kComputerNumbers, numberKey},
                                           ComputerSet{"Colours", 4,
                                                       {"RED", "BLUE", "GREEN", "YELLOW", "MAGENTA", "ORANGE", "GRAY",
                                                        "WHITE", "BLACK", "PURPLE", "PINK"},
                                                       colourKey}),
                         [](const ::testing::TestParamInfo<ComputerSet>& i) { return std::string(i.param.name); });

TEST(ComputerContent, ColourKeysAndTheSwatchCarryTheTableColours) {
    std::string script = "wait 0.1\ndump\n";
    // Starts at key 2 because colour 1 is on show from the start. That gives 1 + 10 = 11 dumps,
    // with dump i showing kColours[i].
    for (int n = 2; n <= 11; ++n) script += colourKey(n) + "wait 0.35\ndump\n";
    auto r = computer(4, script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 11u);
    // Each key's swatch (its tag-5 child) is tinted with its colour; the top is not.
    std::vector<std::string> keySwatches, keyTops;
    // The keys keep their colours, so the first dump is enough for them.
    for (size_t i = 0; i + 1 < d[0].size(); ++i) {
        const NodeLine& n = d[0][i];
        if (n.depth == 3 && n.get("image") == "Color_Learn_Thumb.png" && n.tag() == 5) keySwatches.push_back(n.get("color"));
        if (n.depth == 3 && n.get("image") == "Color_Learn_ThumbTop.png" && n.tag() == 10) keyTops.push_back(n.get("color"));
    }
    // Both lists are indexed up to 10 below, so their sizes must be settled first.
    ASSERT_EQ(keySwatches.size(), 11u);
    ASSERT_EQ(keyTops.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(keySwatches[i], kColours[i].rgb) << kColours[i].name;
        // White is the neutral tint, which leaves the top's picture as drawn.
        EXPECT_EQ(keyTops[i], "255,255,255");
    }
    // The display's swatch shows the colour of the key tapped last.
    for (size_t i = 0; i < d.size(); ++i) {
        auto swatch = pictures(d[i], "Color_Learn_Thumb.png");
        ASSERT_EQ(swatch.size(), 1u);
        EXPECT_EQ(swatch[0].get("color"), kColours[i].rgb) << kColours[i].name;
    }
}

struct QuizSet {
    const char* name;
    int category;
    std::vector<std::string> words;
};

void PrintTo(const QuizSet& s, std::ostream* os) { *os << s.name; }

class QuizContent : public ::testing::TestWithParam<QuizSet> {};

// Walks the whole list with the next-word button, filling every word's
// blanks with keys that spell nothing, so each word is judged (and logged
// letter by letter) against the list.
TEST_P(QuizContent, EveryWordIsJudgedAsSpelled) {
    const QuizSet& set = GetParam();
    std::string script = "wait 0.1\n";
    std::string expected;
    // Runs on from word to word instead of starting again at A. Two presses in a row then use
    // different keys, and the 0.02 s pause is enough without waiting for a key to recover.
    int key = 0;
    for (const std::string& w : set.words) {
        script += "dump\n";
        // One press per character, the space in "Ice Cream" included, so that word takes nine. The
        // keys go 1 to 26 and round again.
        for (size_t i = 0; i < w.size(); ++i) script += letterKey(key++ % 26 + 1) + "wait 0.02\n";
        script += quizButton(5) + "wait 0.4\n";
        // The words are joined with nothing between them, as the logged letters are read back as
        // one string for the whole run.
        expected += w;
    }
    script += "state\n";
    auto r = quiz(set.category, 1, script);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(starredLetters(r), expected);
    // One failure message per word shows that each was judged, and that none was passed by chance
    // or skipped.
    EXPECT_EQ(r.count("log", "Sorry....try Gain"), set.words.size());
    // The hint letters are the words in upper case, one per blank.
    auto d = dumps(r);
    ASSERT_EQ(d.size(), set.words.size());
    for (size_t i = 0; i < d.size(); ++i) {
        std::string hint;
        for (auto& h : answerRow(d[i]).hints) hint += h.get("text");
        std::string upper = set.words[i];
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold. Spaces come through unchanged.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(hint, upper) << set.words[i];
    }
    // Past the last word the list starts again.
    EXPECT_EQ(r.state()["Speling_No"], 1);
}

// Category numbers are not the computer's mode numbers: here Numbers is 2 and Shapes 3, there it
// is the other way round.
INSTANTIATE_TEST_SUITE_P(Categories, QuizContent,
                         ::testing::Values(QuizSet{"Letters", 1, kAbc}, QuizSet{"Numbers", 2, kQuizNumbers},
                                           QuizSet{"Shapes", 3, kShapes},
                                           QuizSet{"Colours", 4,
                                                   {"RED", "BLUE", "GREEN", "YELLOW", "MAGENTA", "ORANGE", "GRAY",
                                                    "WHITE", "BLACK", "PURPLE", "PINK", "BROWN", "LIME", "GOLDEN"}}),
                         [](const ::testing::TestParamInfo<QuizSet>& i) { return std::string(i.param.name); });

TEST(QuizContent, ColourWordsShowTheirColour) {
    // Each word gets its own run, started straight at word n, so no colour can be left over from
    // the word before. Words count from 1 and the table from 0.
    for (size_t n = 1; n <= kColours.size(); ++n) {
        auto r = quiz(4, static_cast<int>(n), "wait 0.1\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto swatch = pictures(r.dump(), "Color_Learn_Thumb.png");
        ASSERT_EQ(swatch.size(), 1u);
        EXPECT_EQ(swatch[0].get("color"), kColours[n - 1].rgb) << kColours[n - 1].name;
    }
}

}  // namespace
