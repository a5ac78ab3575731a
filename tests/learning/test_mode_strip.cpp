// The mode strip of both learning screens: the thumbnail of the current mode
// (or category) does nothing; every other one goes through the loading
// screen into the toy computer's mode or the quiz at its first word.
#include <gtest/gtest.h>

#include "tests/learning/LearningTest.h"

using namespace learningtest;

namespace {

struct StripCase {
    const char* name;
    const char* screen;  // where the tap happens
    int level, word, thumb;
    const char* arrives;  // "" when the tap does nothing
    int modeAfter;        // Computer_Level once there
    const char* shows;    // a picture or a label text the new screen shows
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

const StripCase kCases[] = {
    {"ComputerCurrentMode1", "Computer", 1, 1, 1, "", 1, ""},
    {"ComputerCurrentMode3", "Computer", 3, 1, 3, "", 3, ""},
    {"ComputerLettersToShapes", "Computer", 1, 7, 2, "Computer", 2, "Shape_1.png"},
    {"ComputerShapesToNumbers", "Computer", 2, 7, 3, "Computer", 3, " One"},
    {"ComputerNumbersToColours", "Computer", 3, 7, 4, "Computer", 4, " RED"},
    {"ComputerColoursToLetters", "Computer", 4, 7, 1, "Computer", 1, " Apple"},
    {"ComputerToQuiz", "Computer", 4, 7, 5, "Spelling_View", 1, "Key_Btn_1.png"},
    {"QuizCurrentCategory1", "Spelling_View", 1, 4, 1, "", 1, ""},
    {"QuizCurrentCategory3", "Spelling_View", 3, 5, 3, "", 3, ""},
    // In the numbers category thumbnail 2 (the shapes mode) is the current one.
    {"QuizCategory2BlocksThumbnail2", "Spelling_View", 2, 9, 2, "", 2, ""},
    {"QuizThumbnail5RestartsTheQuiz", "Spelling_View", 1, 4, 5, "Spelling_View", 1, "Comp_ABC_1.png"},
    {"QuizThumbnail5FromShapes", "Spelling_View", 3, 5, 5, "Spelling_View", 1, "Comp_ABC_1.png"},
    {"QuizToShapesMode", "Spelling_View", 1, 4, 2, "Computer", 2, "Shape_1.png"},
    {"QuizToNumbersMode", "Spelling_View", 4, 3, 3, "Computer", 3, " One"},
};

class ModeStrip : public ::testing::TestWithParam<StripCase> {};

TEST_P(ModeStrip, LeadsThroughTheLoadingScreenOrDoesNothing) {
    const StripCase& c = GetParam();
    std::string script = "wait 0.1\n" + modeThumb(c.thumb) + "wait 0.1\nstate\nwait 3.2\nstate\ndump\n";
    RunResult r = std::string(c.screen) == "Computer" ? computer(c.level, script, {"--set", "Speling_No=" + std::to_string(c.word)})
                                                      : quiz(c.level, c.word, script);
    ASSERT_EQ(r.status, 0) << r.err;
    auto states = r.find("state");
    ASSERT_EQ(states.size(), 2u);
    auto scenes = r.scenes();
    if (std::string(c.arrives).empty()) {
        EXPECT_EQ(scenes.size(), 1u);
        EXPECT_TRUE(played(r).empty());
        EXPECT_EQ(r.state()["Computer_Level"], c.level);
        EXPECT_EQ(r.state()["Speling_No"], c.word);
        return;
    }
    // What the strip hands the loading screen.
    RunResult atTap;
    atTap.lines = {states[0]};
    auto handed = atTap.state();
    EXPECT_EQ(handed["isPlayArea"], 2);
    EXPECT_EQ(handed["Computer_Level"], c.thumb);
    EXPECT_EQ(handed["Speling_No"], 1);
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[1], "Splash_Screen fade 0.4");
    EXPECT_EQ(scenes[2], std::string(c.arrives) + " fade 0.4");
    // The click and nothing else: the loading screen is silent on this way.
    EXPECT_EQ(played(r), (std::vector<std::string>{"Button_Clik.mp3"}));
    EXPECT_TRUE(r.has("host", "showFullAd"));
    auto s = r.state();
    EXPECT_EQ(s["isPlayArea"], 0);
    EXPECT_EQ(s["Computer_Level"], c.modeAfter);
    EXPECT_EQ(s["Speling_No"], 1);
    auto d = r.dump();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0].kind, c.arrives);
    bool found = false;
    for (auto& n : d) found = found || n.get("image") == c.shows || n.get("text") == c.shows;
    EXPECT_TRUE(found) << c.shows;
}

INSTANTIATE_TEST_SUITE_P(Cases, ModeStrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StripCase>& i) { return std::string(i.param.name); });

TEST(ModeStripFromChooser, TheActivityChooserOpensTheLettersMode) {
    // The chooser resets Computer_Level, so the computer opens in mode 1 whatever it was.
    auto r = testsupport::run("wait 0.1\ntap 512 383\nwait 3.6\nstate\ndump\n",
                              {"--start", "Level_Screen", "--set", "Main_Level=6", "--set", "Computer_Level=3"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto scenes = r.scenes();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes.back(), "Computer fade 0.5");
    EXPECT_EQ(r.state()["Computer_Level"], 1);
    EXPECT_EQ(pictures(r.dump(), "Comp_ABC_1.png").size(), 1u);
}

}  // namespace
