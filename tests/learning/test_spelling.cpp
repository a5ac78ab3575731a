// The spelling quiz end to end: the answer row of every category and length,
// typing and judging, the fail lock and the delete button, the five buttons
// and their wraps, the category pop-up, the item shown, home and back key.
#include <gtest/gtest.h>

#include "tests/learning/LearningTest.h"

using namespace learningtest;

namespace {

// Keeps the order of the labels it is given, so a whole row can be compared with one vector and a
// mismatch prints the complete row instead of a single blank. An empty row gives an empty vector.
std::vector<std::string> texts(const std::vector<NodeLine>& labels) {
    std::vector<std::string> out;
    for (auto& l : labels) out.push_back(l.get("text"));
    return out;
}

// Filters the played sounds down to the letter voices, keeping their order and repeats. rfind with
// start position 0 can match at the very beginning and nowhere else, so it works as a starts-with
// test; button clicks and the fail sound drop out.
std::vector<std::string> lettersPlayed(const RunResult& r) {
    std::vector<std::string> out;
    for (auto& p : played(r))
        if (p.rfind("Latter_Sound_", 0) == 0) out.push_back(p);
    return out;
}

// ---- the answer row ------------------------------------------------------

struct RowCase {
    // category goes to the quiz as its Computer_Level and word as its Speling_No, the two numbers
    // that pick the word asked.
    int category, word;
    const char* spelled;  // the word, for the trace
    // Blank k, counted from 0, stands at firstX + step * k. The ninth blank of "Rectangle" is
    // therefore expected at 240 + 57 * 8 = 696. blankY applies to the blanks alone; the hints have
    // their own fixed height in the test.
    float firstX, step, scale, blankY;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RowCase. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.spelled; }

// Empty because a case needs no shared setup: the test body starts its own quiz run. The class is
// there to carry RowCase into TEST_P.
class AnswerRowLayout : public ::testing::TestWithParam<RowCase> {};

TEST_P(AnswerRowLayout, BlanksAndHintsStandAtTheirPlaces) {
    const RowCase& c = GetParam();
    auto r = quiz(c.category, c.word, "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    AnswerRow row = answerRow(r.dump());
    std::string word = c.spelled;
    // These two size checks have to stop the test, because the loop below indexes both rows by the
    // length of the word and would read past the end of a shorter row.
    ASSERT_EQ(row.blanks.size(), word.size());
    ASSERT_EQ(row.hints.size(), word.size());
    for (size_t k = 0; k < word.size(); ++k) {
        SCOPED_TRACE("blank " + std::to_string(k + 1));
        float x = c.firstX + c.step * static_cast<float>(k);
        const NodeLine& b = row.blanks[k];
        const NodeLine& h = row.hints[k];
        EXPECT_EQ(b.get("text"), word[k] == ' ' ? " " : "_") << "a space is given, not typed";
        EXPECT_TRUE(b.visible());
        // The dump gives positions with two decimals and scales with three, hence the tolerances
        // of 0.01 here and 1e-3 for the scale.
        EXPECT_NEAR(b.x(), x, 0.01);
        EXPECT_NEAR(b.y(), c.blankY, 0.01);
        EXPECT_NEAR(b.scaleX(), c.scale, 1e-3);
        EXPECT_EQ(b.get("color"), "254,33,134");
        // The hint letters always stand on the upper line, hidden at first.
        EXPECT_EQ(h.get("text"), std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(word[k])))));
        EXPECT_FALSE(h.visible());
        EXPECT_NEAR(h.x(), x, 0.01);
        EXPECT_NEAR(h.y(), 504.87f, 0.01);
        EXPECT_NEAR(h.scaleX(), c.scale, 1e-3);
    }
}

// The length that picks the layout counts the space too: "Ice Cream" is nine places long and gets
// the narrow row. The spelling has to match the quiz in length and in the place of a space, but
// its case does not matter, since the hints are compared in upper case. As a check on the widths,
// the last blank of "Umbrella" falls at 230 + 65 * 7 = 685 and that of "Twentythree" at 250 + 57 *
// 10 = 820.
const RowCase kRows[] = {
    // Categories 1, 3 and 4: 280 up to 5 letters, 230 for 6 to 8, 240 (scaled 0.8, 57 apart) above 8.
    {1, 1, "Apple", 280, 65, 1, 504.87f},
    {1, 3, "Car", 280, 65, 1, 504.87f},
    {1, 7, "Grapes", 230, 65, 1, 504.87f},
    {1, 19, "Snowman", 230, 65, 1, 504.87f},
    {1, 21, "Umbrella", 230, 65, 1, 504.87f},
    {1, 9, "Ice Cream", 240, 57, 0.8f, 504.87f},
    {1, 23, "Watermelon", 240, 57, 0.8f, 504.87f},
    {3, 11, "Rectangle", 240, 57, 0.8f, 504.87f},
    {3, 14, "Star", 280, 65, 1, 504.87f},
    {4, 4, "YELLOW", 230, 65, 1, 504.87f},
    {4, 5, "MAGENTA", 230, 65, 1, 504.87f},
    // Category 2: the blanks sit 12 lower, under the numeral; 440, 390, 300.
    {2, 1, "One", 440, 65, 1, 492.87f},
    {2, 7, "Seven", 440, 65, 1, 492.87f},
    {2, 11, "Eleven", 390, 65, 1, 492.87f},
    {2, 13, "Thirteen", 300, 65, 1, 492.87f},
    {2, 17, "Seventeen", 300, 57, 0.8f, 492.87f},
    {2, 21, "Twentyone", 300, 57, 0.8f, 492.87f},
    {2, 23, "Twentythree", 250, 57, 0.8f, 492.87f},
};

// Builds the test name of a case. The category in front keeps names apart if two categories ever
// share a word, because names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(Words, AnswerRowLayout, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<RowCase>& i) {
                             std::string n = i.param.spelled;
                             // GoogleTest rejects a space in a parameter name, so "Ice Cream"
                             // becomes Cat1_IceCream.
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return "Cat" + std::to_string(i.param.category) + "_" + n;
                         });

// ---- typing and judging ----------------------------------------------------

TEST(QuizTyping, AppleTypedRightGoesToBallAfterFourTenths) {
    // The first dump is taken right after the last letter, while the solved word is still on show;
    // the 0.6 s wait then outlasts the 0.4 s delay, so the second dump shows the next word.
    auto r = quiz(1, 1, "wait 0.1\n" + typeWord("APPLE") + "dump\nwait 0.6\nstate\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    // The upper-case keys fill the blanks in order and match the word's lower-case letters.
    EXPECT_EQ(texts(answerRow(d[0]).blanks), (std::vector<std::string>{"A", "P", "P", "L", "E"}));
    // A right answer leaves the blanks in the colour they had while empty.
    for (auto& b : answerRow(d[0]).blanks) EXPECT_EQ(b.get("color"), "254,33,134");
    // The number in a letter sound is the letter's place in the alphabet: A is 1, P is 16, L is 12
    // and E is 5. The double P has to sound twice.
    EXPECT_EQ(lettersPlayed(r), (std::vector<std::string>{"Latter_Sound_1.mp3", "Latter_Sound_16.mp3",
                                                          "Latter_Sound_16.mp3", "Latter_Sound_12.mp3",
                                                          "Latter_Sound_5.mp3"}));
    // One copy of the word stands for one judging of a full row. Tests that get the row judged
    // twice expect the word twice in this string.
    EXPECT_EQ(starredLetters(r), "Apple");
    EXPECT_FALSE(r.has("log", "Sorry"));
    EXPECT_FALSE(r.has("sound", "Fail_Sound.mp3"));
    // 0.4 s after the last letter a new quiz screen fades in on word 2.
    auto last = r.find("sound", "Latter_Sound_5.mp3");
    auto next = r.find("scene", "Spelling_View");
    // The first match is the screen the run starts on, so index 1 is the change the spelling
    // caused.
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[1].details, "Spelling_View fade 0.3");
    // last[0] is the final key press because E occurs once in APPLE. With a word whose last letter
    // also comes earlier, the first match would be the earlier press and the interval would come
    // out too long.
    EXPECT_NEAR(next[1].t - last[0].t, 0.4, 0.02);
    EXPECT_EQ(r.state()["Speling_No"], 2);
    EXPECT_EQ(r.state()["Computer_Level"], 1);
    EXPECT_EQ(pictures(d[1], "Comp_ABC_2.png").size(), 1u);
    EXPECT_EQ(texts(answerRow(d[1]).hints), (std::vector<std::string>{"B", "A", "L", "L"}));
}

// The ABC list has 26 words, so the step after word 26 has to give 1 and not 27.
TEST(QuizTyping, TheLastWordSpelledRightStartsTheListAgain) {
    auto r = quiz(1, 26, "wait 0.1\n" + typeWord("ZEBRA") + "wait 0.6\nstate\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.state()["Speling_No"], 1);
    EXPECT_EQ(pictures(r.dump(), "Comp_ABC_1.png").size(), 1u);
    EXPECT_EQ(r.scenes().back(), "Spelling_View fade 0.3");
}

TEST(QuizTyping, AWrongLetterAnywhereFailsAndLocksTheKeysUntilDelete) {
    // The mistake sits at the first blank, the third, the last, and at all five. Each entry has
    // five letters, so the row fills up and gets judged wherever the mistake is.
    const char* wrong[] = {"BPPLE", "APXLE", "APPLA", "ZZZZZ"};
    for (const char* w : wrong) {
        SCOPED_TRACE(w);
        // The 0.5 s wait after the wrong word is longer than the 0.4 s after which a solved word
        // would move on, so a wrong advance would show up. Q and R then try the locked keys, and
        // the three dumps catch the row after them, after delete, and after one new letter.
        auto r = quiz(1, 1, "wait 0.1\n" + typeWord(w) + "wait 0.5\n" + typeWord("QR") + "wait 0.5\ndump\n" +
                                deleteButton() + "wait 0.1\ndump\n" + typeWord("A") + "wait 0.2\ndump\nstate\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // A second fail sound would mean that the two letters typed into the locked row had set
        // off another judging.
        EXPECT_EQ(r.count("sound", "Fail_Sound.mp3"), 1u);
        EXPECT_EQ(r.count("log", "Sorry....try Gain"), 1u);
        // The trace spells the word that was asked, not what was typed, so it reads the same for
        // the four wrong entries.
        EXPECT_EQ(starredLetters(r), "Apple");
        // The quiz stays on the word; the two letters after the fail make no sound.
        EXPECT_EQ(r.scenes().size(), 1u);
        EXPECT_EQ(lettersPlayed(r).size(), 6u) << "five letters, then one after delete";
        auto d = dumps(r);
        ASSERT_EQ(d.size(), 3u);
        std::vector<std::string> typed;
        // Splits the typed word into one-letter strings, the form texts() returns. Q and R must
        // not have replaced any of them.
        for (const char* c = w; *c; ++c) typed.emplace_back(1, *c);
        EXPECT_EQ(texts(answerRow(d[0]).blanks), typed) << "the blanks keep their letters";
        EXPECT_EQ(texts(answerRow(d[1]).blanks), (std::vector<std::string>(5, "_")));
        EXPECT_EQ(texts(answerRow(d[2]).blanks), (std::vector<std::string>{"A", "_", "_", "_", "_"}));
        EXPECT_EQ(r.state()["Speling_No"], 1);
    }
}

TEST(QuizTyping, DeleteClearsTheWholeRowAndTypingStartsAtBlankOne) {
    // The row is still two letters short when delete is pressed, so this is delete on an unjudged
    // row. If it took back just the X, the following APPLE would start at the third blank and the
    // quiz would not reach word 2.
    auto r = quiz(1, 1, "wait 0.1\n" + typeWord("APX") + "wait 0.1\n" + deleteButton() + "wait 0.1\ndump\n" +
                            typeWord("APPLE") + "wait 0.6\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto row = answerRow(dumps(r)[0]);
    EXPECT_EQ(texts(row.blanks), (std::vector<std::string>(5, "_")));
    for (auto& b : row.blanks) EXPECT_TRUE(b.visible());
    for (auto& h : row.hints) EXPECT_FALSE(h.visible());
    // The single click comes from the delete button; letter keys play their letter sound instead.
    EXPECT_EQ(r.count("sound", "Button_Clik.mp3"), 1u);
    EXPECT_EQ(r.state()["Speling_No"], 2) << "the word typed after delete is right";
}

// No key types a space: the space of "Ice Cream" and "YO YO" is given as an
// empty place that the typing steps over, and the letters alone solve the word.
TEST(QuizTyping, WordsWithASpaceAreSolvedByTheirLetters) {
    // gap serves twice: as the index of the space in the row, and as the place where typed is cut
    // in two. "ICECREAM" cut at 3 gives "ICE" and "CREAM", and place 3 of "Ice Cream" is the
    // space.
    struct Case {
        int word;
        const char* typed;
        size_t gap;  // index of the space in the row
        const char* starred;
    };
    const Case cases[] = {{9, "ICECREAM", 3, "Ice Cream"}, {25, "YOYO", 2, "YO YO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starred);
        std::string firstPart(c.typed, c.gap);
        // The pause of 0.35 s lets keys used in the first half come free again, since a key stays
        // busy for 0.3 s after its press. "CREAM" reuses C and E, and the second half of "YOYO"
        // reuses both of its keys.
        auto r = quiz(1, c.word, "wait 0.1\ndump\n" + typeWord(firstPart) + "wait 0.35\ndump\n" +
                                     typeWord(c.typed + c.gap) + "wait 0.6\nstate\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = dumps(r);
        ASSERT_EQ(d.size(), 2u);
        auto start = answerRow(d[0]).blanks, half = answerRow(d[1]).blanks;
        // Compared with the length of the word including its space, so nine places for the eight
        // letters of "ICECREAM".
        ASSERT_EQ(start.size(), std::string(c.starred).size());
        for (size_t k = 0; k < start.size(); ++k)
            EXPECT_EQ(start[k].get("text"), k == c.gap ? " " : "_") << "blank " << k + 1;
        // The letter after the space goes to the blank after the gap.
        EXPECT_EQ(half[c.gap].get("text"), " ");
        // Around the gap of "Ice Cream", place 2 holds the E just typed and place 4 is still open,
        // so the typing position has not run ahead.
        EXPECT_EQ(half[c.gap - 1].get("text"), std::string(1, c.typed[c.gap - 1]));
        EXPECT_EQ(half[c.gap + 1].get("text"), "_");
        EXPECT_EQ(starredLetters(r), c.starred);
        EXPECT_FALSE(r.has("sound", "Fail_Sound.mp3"));
        // The space adds no sound: eight for "Ice Cream" and four for "YO YO".
        EXPECT_EQ(lettersPlayed(r).size(), std::string(c.typed).size());
        EXPECT_EQ(r.state()["Speling_No"], c.word + 1);
        EXPECT_EQ(r.count("scene", "Spelling_View fade 0.3"), 1u);
    }
}

// Pins the spelling of two shapes from both sides: the right form has to be accepted and a near
// miss refused.
TEST(QuizTyping, OvalAndHexagonAreAskedAsTheVoiceSaysThem) {
    struct Case {
        int word;
        const char* typed;
        bool right;
    };
    // The wrong entries are as long as the right ones, so that the row fills up and is judged.
    // "HEXGONX" leaves out the A and adds an X to reach seven letters.
    const Case cases[] = {{4, "OVAL", true}, {7, "HEXAGON", true}, {4, "OVEL", false}, {7, "HEXGONX", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto r = quiz(3, c.word, "wait 0.1\ndump\n" + typeWord(c.typed) + "wait 0.6\nstate\n");
        ASSERT_EQ(r.status, 0) << r.err;
        // The hint letters carry the answer even while hidden, so joining them reads the word the
        // quiz asks for without pressing the answer button.
        std::string hint;
        for (auto& h : answerRow(r.dump()).hints) hint += h.get("text");
        EXPECT_EQ(hint, c.word == 4 ? "OVAL" : "HEXAGON");
        EXPECT_EQ(r.has("sound", "Fail_Sound.mp3"), !c.right);
        EXPECT_EQ(r.state()["Speling_No"], c.right ? c.word + 1 : c.word);
    }
}

TEST(QuizTyping, AWrongLetterInAWordWithASpaceFailsAndDeleteKeepsTheGap) {
    // The wrong D lands on place 4 of the row, right behind the space. This makes the judging
    // compare a letter that comes after the gap.
    auto r = quiz(1, 9, "wait 0.1\n" + typeWord("ICEDREAM") + "wait 0.5\n" + deleteButton() + "wait 0.1\ndump\n" +
                            typeWord("ICECREAM") + "wait 0.6\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.count("sound", "Fail_Sound.mp3"), 1u);
    EXPECT_EQ(texts(answerRow(dumps(r)[0]).blanks),
              (std::vector<std::string>{"_", "_", "_", " ", "_", "_", "_", "_", "_"}));
    // The word appears twice because the row was judged twice, once wrong and once right.
    EXPECT_EQ(starredLetters(r), "Ice CreamIce Cream");
    EXPECT_EQ(r.state()["Speling_No"], 10) << "spelled right after delete";
}

TEST(QuizTyping, LongWordsPopInToFourFifths) {
    struct Case {
        int category, word;
        char first;
        float scale;
    };
    // Ten letters, five letters and eleven letters: the two long words end at the reduced scale,
    // the short one at full size.
    const Case cases[] = {{1, 23, 'W', 0.8f}, {1, 1, 'A', 1.f}, {2, 23, 'T', 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("word " + std::to_string(c.word));
        // The first dump falls 0.05 s after the press, inside the 0.15 s growth; the second comes
        // at 0.25 s, when the growth is over.
        auto r = quiz(c.category, c.word, "wait 0.1\n" + letter(c.first) + "wait 0.05\ndump\nwait 0.2\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = dumps(r);
        ASSERT_EQ(d.size(), 2u);
        // Copies, not references: the row comes from a temporary that is gone at the end of this
        // statement, and a reference to one of its blanks would be left dangling.
        const NodeLine mid = answerRow(d[0]).blanks[0], end = answerRow(d[1]).blanks[0];
        EXPECT_EQ(mid.get("text"), std::string(1, c.first));
        // The blank's tag holds the character code of the letter typed into it.
        EXPECT_EQ(mid.tag(), c.first);
        EXPECT_GT(mid.scaleX(), 0.f);
        EXPECT_LT(mid.scaleX(), c.scale) << "grows from 0 in 0.15 s";
        EXPECT_NEAR(end.scaleX(), c.scale, 1e-3);
        // No action may still be running, which shows that the scale just checked is the final one
        // and not a point on the way.
        EXPECT_EQ(end.actions(), 0);
    }
}

// ---- the five buttons --------------------------------------------------------

struct StepCase {
    // Button 4 steps back and button 5 steps forward; expected is the word number after the step.
    int category, word, button, expected;
};

TEST(QuizButtons, PreviousAndNextWrapAtBothEnds) {
    // The steps 5 to 4, 5 to 6 and 13 to 14 are the plain ones. They show that the wrap happens at
    // the ends of a list and not one word early.
    const StepCase cases[] = {
        {1, 1, 4, 26}, {1, 26, 5, 1}, {1, 5, 4, 4},  {1, 5, 5, 6},   // ABC list, 26
        {2, 1, 4, 26}, {2, 26, 5, 1},                                 // numbers, 26
        {3, 1, 4, 14}, {3, 14, 5, 1}, {3, 13, 5, 14},                 // shapes, 14
        {4, 1, 4, 14}, {4, 14, 5, 1},                                 // colours, 14
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category) + " word " + std::to_string(c.word) + " button " +
                     std::to_string(c.button));
        auto r = quiz(c.category, c.word, "wait 0.1\n" + quizButton(c.button) + "wait 0.5\nstate\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.state()["Speling_No"], c.expected);
        EXPECT_EQ(r.state()["Computer_Level"], c.category);
        EXPECT_EQ(r.scenes().back(), "Spelling_View fade 0.3");
        // One click and nothing more: stepping to another word does not speak it.
        EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3"}));
        auto d = r.dump();
        // Colours get no check of what is drawn here. Their swatch uses the same image file for
        // different words and differs by its tint, so finding the file would not tell which word
        // is shown.
        if (c.category == 1) {
            EXPECT_EQ(pictures(d, numbered("Comp_ABC_%d.png", c.expected)).size(), 1u);
        }
        if (c.category == 3) {
            EXPECT_EQ(pictures(d, numbered("Shape_%d.png", c.expected)).size(), 1u);
        }
        if (c.category == 2) {
            // The label is looked up once to see that it exists and again to read it, so a missing
            // numeral fails the check instead of being dereferenced.
            EXPECT_TRUE(labelAt(d, 512, 615.12f) && labelAt(d, 512, 615.12f)->get("text") == std::to_string(c.expected));
        }
    }
}

// The sound follows the word number alone, so shape 1 and ABC word 1 both give ABC_Sound_1.mp3.
TEST(QuizButtons, SoundButtonPlaysTheAbcSoundOfTheWordNumberInEveryCategory) {
    const std::pair<int, int> cases[] = {{1, 1}, {1, 17}, {2, 7}, {3, 1}, {3, 14}, {4, 12}};
    for (auto [category, word] : cases) {
        SCOPED_TRACE("category " + std::to_string(category) + " word " + std::to_string(word));
        // The second tap comes while the button still fades: it does nothing.
        auto r = quiz(category, word, "wait 0.1\n" + quizButton(3) + "wait 0.05\ndump\n" + quizButton(3) + "wait 0.3\n" +
                                          quizButton(3) + "wait 0.3\nstate\n");
        ASSERT_EQ(r.status, 0) << r.err;
        std::string sound = numbered("ABC_Sound_%d.mp3", word);
        // Three taps, of which two count: the first, and the third, which comes 0.3 s after the
        // ignored one. Each of them gives a click followed by the sound.
        EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", sound, "Button_Clik.mp3", sound}));
        EXPECT_EQ(r.scenes().size(), 1u);
        EXPECT_EQ(r.state()["Speling_No"], word);
        // This dump is from 0.05 s after the first tap, so the opacity is caught on its way from
        // 255 down to 190.
        auto b = pictures(dumps(r)[0], "Key_Btn_3.png");
        ASSERT_EQ(b.size(), 1u);
        EXPECT_LT(b[0].opacity(), 255) << "fades towards 190";
        EXPECT_GE(b[0].opacity(), 190);
    }
}

TEST(QuizButtons, AnswerButtonShowsTheWordUntilTheNextLetter) {
    // Two letters are typed before the answer is shown, so the test can tell whether showing it
    // disturbs the row or the typing position.
    auto r = quiz(1, 7, "wait 0.1\n" + typeWord("GR") + "wait 0.3\n" + quizButton(2) + "wait 0.1\ndump\n" + typeWord("A") +
                            "wait 0.2\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    AnswerRow shown = answerRow(d[0]), after = answerRow(d[1]);
    EXPECT_EQ(texts(shown.hints), (std::vector<std::string>{"G", "R", "A", "P", "E", "S"}));
    for (auto& h : shown.hints) EXPECT_TRUE(h.visible());
    // The blanks give way to the hints, but G and R stay stored in them: they are back in the row
    // after the next letter.
    for (auto& b : shown.blanks) EXPECT_FALSE(b.visible());
    // The next letter hides the word again and fills the next blank.
    for (auto& h : after.hints) EXPECT_FALSE(h.visible());
    for (auto& b : after.blanks) EXPECT_TRUE(b.visible());
    // The A goes to the third blank, so typing continues where it stopped.
    EXPECT_EQ(texts(after.blanks), (std::vector<std::string>{"G", "R", "A", "_", "_", "_"}));
}

TEST(QuizButtons, DeleteAlsoHidesTheAnswer) {
    auto r = quiz(3, 4, "wait 0.1\n" + quizButton(2) + "wait 0.3\n" + deleteButton() + "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    AnswerRow row = answerRow(r.dump());
    // The loops below would pass without checking anything on an empty row, so the four blanks of
    // "Oval" are required first.
    ASSERT_EQ(row.blanks.size(), 4u);
    for (auto& h : row.hints) EXPECT_FALSE(h.visible());
    for (auto& b : row.blanks) EXPECT_TRUE(b.visible());
}

// ---- the category pop-up ---------------------------------------------------------

TEST(QuizPopUp, OpenPopUpTakesOverEveryTapButTheHomeButton) {
    // Covers a letter key, the five buttons, delete, two mode thumbnails and a bare spot. With the
    // pop-up closed, thumbnail 2 would lead to the computer and thumbnail 5 would restart the
    // quiz, so a tap that got through would show in the scenes or the state.
    std::string taps = letter('A') + quizButton(5) + quizButton(4) + quizButton(3) + quizButton(2) + quizButton(1) +
                       deleteButton() + modeThumb(2) + modeThumb(5) + tap(100, 100);
    // The first dump catches the pop-up still growing, the second catches it at full size. State
    // is read before the home button is tapped, and the last 0.6 s cover the half second between
    // that tap and the scene change.
    auto r = quiz(1, 3, "wait 0.1\n" + quizButton(1) + "wait 0.05\ndump\nwait 0.2\ndump\n" + taps + "wait 0.5\nstate\n" +
                            homeButton() + "wait 0.6\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = dumps(r);
    ASSERT_EQ(d.size(), 2u);
    auto overlay = pictures(d[0], "Black.png");
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_TRUE(overlay[0].visible());
    EXPECT_EQ(overlay[0].opacity(), 150);
    auto popUp = children(d[1], "Layer");
    ASSERT_EQ(popUp.size(), 1u);
    EXPECT_EQ(popUp[0].get("scale"), "1.000,1.000");
    // Above the word's picture and the numeral, which both have z 11.
    EXPECT_EQ(popUp[0].get("z"), "15");
    EXPECT_GT(children(d[0], "Layer")[0].scaleX(), 0.f);
    // Only the button that opened it and, at the end, the home button click.
    EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", "Button_Clik.mp3"}));
    EXPECT_EQ(r.state()["Speling_No"], 3);
    EXPECT_EQ(r.state()["Computer_Level"], 1);
    auto scenes = r.scenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "Level_Screen fade 0.7");
}

TEST(QuizPopUp, ChoosingACategoryStartsItAtItsFirstWord) {
    struct Case {
        int from, word, chosen;
        // "swatch" is a marker for the colour category and not a file name; it selects the branch
        // below that checks the tint.
        std::string shows;  // image, or the numeral's text
    };
    // The first case picks the category already running, which still has to go back from word 5 to
    // word 1.
    const Case cases[] = {{1, 5, 1, "Comp_ABC_1.png"}, {1, 5, 2, "1"}, {4, 9, 3, "Shape_1.png"}, {2, 20, 4, "swatch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.chosen));
        auto r = quiz(c.from, c.word, "wait 0.1\n" + quizButton(1) + "wait 0.3\n" + categoryItem(c.chosen) +
                                          "wait 0.6\nstate\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3", "Button_Clik.mp3"}));
        // A chosen category fades in over 0.5 s while a step to another word takes 0.3 s, so this
        // line also shows which way the new screen was opened.
        EXPECT_EQ(r.scenes().back(), "Spelling_View fade 0.5");
        EXPECT_EQ(r.state()["Computer_Level"], c.chosen);
        EXPECT_EQ(r.state()["Speling_No"], 1);
        auto d = r.dump();
        if (c.shows == "swatch") {
            auto s = pictures(d, "Color_Learn_Thumb.png");
            ASSERT_EQ(s.size(), 1u);
            // Pure red belongs to the first colour word. The image file alone would not prove that
            // the list starts at word 1.
            EXPECT_EQ(s[0].get("color"), "255,0,0");
        } else if (c.shows == "1") {
            auto numeral = labelAt(d, 512, 615.12f);
            ASSERT_TRUE(numeral);
            EXPECT_EQ(numeral->get("text"), "1");
        } else {
            EXPECT_EQ(pictures(d, c.shows).size(), 1u);
        }
    }
}

TEST(QuizPopUp, ClosedPopUpItemsDoNotAnswer) {
    // Where category item 2 would be: nothing on the screen below it answers.
    auto r = quiz(1, 1, "wait 0.1\n" + categoryItem(2) + "wait 0.6\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // A button that takes a tap clicks, so silence shows that nothing reacted, not even something
    // that leaves the state unchanged.
    EXPECT_TRUE(played(r).empty());
    EXPECT_EQ(r.state()["Computer_Level"], 1);
    EXPECT_EQ(r.scenes().size(), 1u);
}

// ---- layout of the screen ------------------------------------------------------

TEST(QuizLayout, ButtonsKeysPopUpAndStrip) {
    auto r = quiz(1, 1, "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    // Button i is checked against entry i - 1, so the order here is that of the image numbers, not
    // left to right on the screen.
    const char* buttons[] = {"318.32,116.01", "769.58,123.00", "246.44,116.01", "277.39,273.25", "721.66,273.25"};
    for (int i = 1; i <= 5; ++i) {
        auto b = pictures(d, numbered("Key_Btn_%d.png", i));
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].get("pos"), buttons[i - 1]);
    }
    auto del = pictures(d, "Delete_btn.png");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del[0].get("pos"), "690.21,91.55");
    EXPECT_EQ(del[0].get("anchor"), "0.50,0.02");
    // Letter keys: tags 65..90 ('A'..'Z'), bottom-centre anchor, a caption each.
    std::vector<NodeLine> keys = pictures(d, "Computer_btn1.png");
    // The count has to hold before the loop, which reads 26 entries by index. The order matters as
    // well: entry 0 must be A with tag 65 and entry 25 must be Z with tag 90.
    ASSERT_EQ(keys.size(), 26u);
    for (int n = 1; n <= 26; ++n) {
        EXPECT_EQ(keys[static_cast<size_t>(n - 1)].tag(), 64 + n);
        EXPECT_EQ(keys[static_cast<size_t>(n - 1)].get("anchor"), "0.50,0.02");
    }
    EXPECT_EQ(keys[0].get("pos"), "349.77,242.30");
    EXPECT_EQ(keys[13].get("pos"), "211.50,138.47");
    EXPECT_EQ(keys[25].get("pos"), "620.32,86.06");
    // Joining the captions in the order of the dump checks their letters, their number and their
    // order in a single comparison.
    std::string captions;
    for (auto& n : d)
        if (n.depth == 3 && n.kind == "Label" && n.tag() == 5) captions += n.get("text");
    EXPECT_EQ(captions, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The picture of word 1.
    auto pic = pictures(d, "Comp_ABC_1.png");
    ASSERT_EQ(pic.size(), 1u);
    EXPECT_EQ(pic[0].get("pos"), "711.31,473.00");
    EXPECT_EQ(pic[0].get("anchor"), "0.50,0.20");
    EXPECT_EQ(pic[0].get("z"), "11");
    // Dim overlay hidden, pop-up closed with its frame and the four items.
    auto overlay = pictures(d, "Black.png");
    ASSERT_EQ(overlay.size(), 1u);
    // The overlay already has its opacity of 150 while hidden, the same value the pop-up test
    // finds once it is open.
    EXPECT_FALSE(overlay[0].visible());
    EXPECT_EQ(overlay[0].opacity(), 150);
    auto popUp = children(d, "Layer");
    ASSERT_EQ(popUp.size(), 1u);
    EXPECT_EQ(popUp[0].get("scale"), "0.000,0.000");
    // Other sprites lie at the same depth as the pop-up's own, so those with "Thumb" or "Color" in
    // their image name are left out. What remains is the frame and four items, 80 apart from y 500
    // down to 260.
    std::vector<std::string> inPopUp;
    for (auto& n : d)
        if (n.depth == 3 && n.kind == "Sprite" && n.get("image").find("Thumb") == std::string::npos &&
            n.get("image").find("Color") == std::string::npos)
            inPopUp.push_back(n.get("image") + "@" + n.get("pos"));
    EXPECT_EQ(inPopUp, (std::vector<std::string>{"Level_Frem.png@512.00,384.00", "SpeLing_Item_1.png@512.00,500.00",
                                                 "SpeLing_Item_2.png@512.00,420.00", "SpeLing_Item_3.png@512.00,340.00",
                                                 "SpeLing_Item_4.png@512.00,260.00"}));
    // The strip marks the quiz's own thumbnail.
    for (int i = 1; i <= 5; ++i) {
        auto t = pictures(d, numbered("Computer_Thumb_%d.png", i));
        ASSERT_EQ(t.size(), 1u);
        // The darker tint marks the current thumbnail, which is number 5 while the quiz is open;
        // the other four keep plain white.
        EXPECT_EQ(t[0].get("color"), i == 5 ? "166,166,166" : "255,255,255");
    }
}

// "Hexagon" (7 letters) is a long name now and moves and shrinks like "Octagon".
TEST(QuizLayout, ShapesMoveRightAndShrinkWithLongNames) {
    struct Case {
        int word;
        float x, scale;
    };
    // Measured from the normal x of 711.31, the picture moves right by 40, 50 or 89 as it shrinks
    // to 0.78, 0.67 or 0.65. "Oval" stays in place at full size, while the nine letters of
    // "Rectangle" need the shift of 50.
    const Case cases[] = {{1, 711.31f, 1},     {4, 711.31f, 1},     {7, 751.31f, 0.78f},  {8, 751.31f, 0.78f},
                          {9, 751.31f, 0.78f}, {12, 751.31f, 0.78f}, {11, 761.31f, 0.67f}, {6, 800.31f, 0.65f},
                          {10, 800.31f, 0.65f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.word));
        auto r = quiz(3, c.word, "wait 0.1\ndump\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto pic = pictures(r.dump(), numbered("Shape_%d.png", c.word));
        ASSERT_EQ(pic.size(), 1u);
        EXPECT_NEAR(pic[0].x(), c.x, 0.01);
        // The height stays the same in all cases; the picture moves sideways only.
        EXPECT_EQ(pic[0].y(), 473.f);
        EXPECT_NEAR(pic[0].scaleX(), c.scale, 1e-3);
        EXPECT_NEAR(pic[0].scaleY(), c.scale, 1e-3);
    }
}

TEST(QuizLayout, NumbersShowTheNumeralAndColoursTheSwatch) {
    // Word 23 is used because its numeral has two digits, and the label must still be found at the
    // same centred place.
    auto r = quiz(2, 23, "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto numeral = labelAt(r.dump(), 512, 615.12f);
    ASSERT_TRUE(numeral);
    EXPECT_EQ(numeral->get("text"), "23");
    EXPECT_EQ(numeral->get("z"), "11");
    EXPECT_EQ(numeral->get("color"), "254,33,134");

    r = quiz(4, 6, "wait 0.1\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto swatch = pictures(r.dump(), "Color_Learn_Thumb.png");
    ASSERT_EQ(swatch.size(), 1u);
    EXPECT_EQ(swatch[0].get("pos"), "750.00,574.00");
    EXPECT_EQ(swatch[0].get("scale"), "0.700,0.700");
    // The tint comes from the word: colour 6 has this one, where colour 1 is pure red.
    EXPECT_EQ(swatch[0].get("color"), "255,127,0");
}

TEST(QuizLayout, EveryReleaseLogsTheDeleteButtonsPlace) {
    auto r = quiz(1, 1, "wait 0.1\n" + tap(100, 100) + letter('Q') + "wait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto lines = r.find("log", "Keys_Btn[");
    // Two releases give two lines, one from the bare spot and one from the Q key, so the log does
    // not depend on hitting anything.
    ASSERT_EQ(lines.size(), 2u);
    // The logged position is the one the layout test expects for the delete button, so moving that
    // button means changing both tests.
    EXPECT_EQ(lines[0].details, "Keys_Btn[1]->setPosition(Vec2(690.21,91.55));");
}

// ---- leaving, wide screen ----------------------------------------------------------

TEST(QuizExits, BackKeyAndHomeButtonLeadToTheChooser) {
    // The back key leaves at once with a plain cut, so 0.1 s is enough here. The home button below
    // waits half a second after its click and then fades.
    auto r = quiz(3, 2, "wait 0.1\nkey back\nwait 0.1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.scenes().size(), 2u);
    EXPECT_EQ(r.scenes()[1], "Level_Screen cut");
    EXPECT_TRUE(r.has("sound", "stopall"));
    EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3"}));

    r = quiz(3, 2, "wait 0.1\n" + homeButton() + "wait 0.45\nstate\nwait 0.2\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.scenes().size(), 2u);
    EXPECT_EQ(r.scenes()[1], "Level_Screen fade 0.7");
    auto click = r.first("sound", "Button_Clik.mp3");
    auto leave = r.first("scene", "Level_Screen");
    // Both events must exist before their times are compared, as the next line dereferences them.
    ASSERT_TRUE(click && leave);
    EXPECT_NEAR(leave->t - click->t, 0.5, 0.02);
}

TEST(QuizWideScreen, TheSqueezedKeyboardStillTypesTheKeyUnderTheFinger) {
    auto [x, y] = letterKeyCentre(1);
    // A 4:3 layout on a 16:9 screen is squeezed sideways by (4/3) / (16/9) = 0.75 around the
    // centre line at x 512. A key standing at x 349.77 is drawn at 512 - 162.23 * 0.75 = 390.33.
    // Heights are not scaled, so y is passed on as it is.
    float drawnX = 512 + (x - 512) * 0.75f;
    auto r = quiz(1, 1, "wait 0.1\n" + tap(drawnX, y) + "wait 0.2\ndump\n", {"--size", "1280x720"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dump();
    EXPECT_EQ(d[0].get("scale"), "0.750,1.000");
    // Tapping where the key is drawn must still type A, which shows that touches are converted by
    // the same squeeze as the drawing.
    EXPECT_EQ(texts(answerRow(d).blanks), (std::vector<std::string>{"A", "_", "_", "_", "_"}));
}

}  // namespace

namespace {

// After a success the next word is 0.4 s away; a delete lets the child type
// on the same screen meanwhile. What is typed is judged against the word on
// show, and the quiz still moves on by one word.
TEST(QuizTyping, TypingAgainBeforeTheNextWordJudgesTheWordOnShow) {
    // second has as many letters as the word on show, not as the next one. Judged against
    // "Violin", the row would be complete after six letters instead of eight.
    struct Case {
        int word;
        const char* first;   // spelled right
        const char* second;  // typed after delete within the 0.4 s
        const char* starred;
        size_t fails;
    };
    // Umbrella (8) is followed by Violin (6), Snowman (7) by Train (5).
    const Case cases[] = {{21, "UMBRELLA", "QWXZKJHG", "UmbrellaUmbrella", 1},
                          {19, "SNOWMAN", "QXZKJHG", "SnowmanSnowman", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // Put together from letter() and not typeWord(), because the whole second entry has to be
        // in before the 0.4 s are over.
        std::string retype;
        for (const char* p = c.second; *p; ++p) retype += letter(*p);
        auto r = quiz(1, c.word, "wait 0.1\n" + typeWord(c.first) + deleteButton() + retype + "wait 0.6\nstate\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(starredLetters(r), c.starred);
        EXPECT_EQ(r.count("sound", "Fail_Sound.mp3"), c.fails);
        // The wrong second entry does not take back the success: word 21 still leads to 22,
        // through a single scene change.
        EXPECT_EQ(r.state()["Speling_No"], c.word + 1);
        EXPECT_EQ(r.count("scene", "Spelling_View fade 0.3"), 1u);
    }
}

TEST(QuizTyping, AWordSpelledTwiceBeforeTheNextWordMovesOnByOne) {
    // Each key is busy for 0.3 s after its press, so the second spelling
    // follows the first in the same rhythm, 0.3 s behind it.
    auto r = quiz(1, 3, "wait 0.1\n" + typeWord("CAR") + deleteButton() + "wait 0.14\n" + typeWord("CAR") +
                            "wait 0.6\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Both spellings were judged, and both against "Car".
    EXPECT_EQ(starredLetters(r), "CarCar");
    // From word 3 to word 4, not 5, although two successes each called for the next word.
    EXPECT_EQ(r.state()["Speling_No"], 4);
}

}  // namespace
