// The headless runner's command line: what each option reads into, what a
// wrong one says, and the frame drawing, where an option beats the
// environment variable that scripts set (in-process, and through the binary).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/HeadlessOptions.h"
#include "tests/support/Playroom.h"

namespace {

using playroom::headless::FrameDrawing;
using playroom::headless::Options;
using Mode = FrameDrawing::Mode;

Options parsed(const std::vector<std::string>& args) {
    Options o;
    std::string error;
    EXPECT_TRUE(playroom::headless::parseOptions(args, o, error)) << error;
    EXPECT_EQ(error, "");
    return o;
}

TEST(HeadlessOptions, EachGoodOptionReadsIntoItsField) {
    Options plain = parsed({"--headless"});
    EXPECT_EQ(plain.width, 1024);
    EXPECT_EQ(plain.height, 768);
    EXPECT_EQ(plain.seed, 1u);
    EXPECT_FALSE(plain.draw.has_value());
    EXPECT_FALSE(plain.drawCounts.has_value());
    EXPECT_EQ(plain.pictureScale, 0);

    struct Case {
        const char* value;
        Mode mode;
    } modes[] = {{"none", Mode::None}, {"every", Mode::Every}, {"changed", Mode::Changed}, {"damaged", Mode::Damaged}};
    for (const Case& c : modes) {
        Options o = parsed({"--draw", c.value});
        ASSERT_TRUE(o.draw.has_value()) << c.value;
        EXPECT_EQ(*o.draw, c.mode) << c.value;
    }
    EXPECT_EQ(*parsed({"--draw", "every", "--draw", "changed"}).draw, Mode::Changed) << "the last one counts";
    EXPECT_EQ(parsed({"--draw-counts", "/tmp/counts.txt"}).drawCounts, std::optional<std::string>("/tmp/counts.txt"));
    EXPECT_EQ(parsed({"--draw-counts", ""}).drawCounts, std::optional<std::string>("")) << "given, if empty";

    Options many = parsed({"--size", "640x480", "--seed", "7", "--pictures", "2x", "--set", "sublevel=3", "--set",
                           "Main_Level=2", "--host-lacks", "moreApps,,showFullAd", "--start", "Drum_Play",
                           "--monkey", "5", "--monkey-verbose", "--decode-sounds", "--script", "-"});
    EXPECT_EQ(many.width, 640);
    EXPECT_EQ(many.height, 480);
    EXPECT_EQ(many.seed, 7u);
    EXPECT_EQ(many.pictureScale, 2);
    EXPECT_EQ(many.sets, (std::vector<std::pair<std::string, int>>{{"sublevel", 3}, {"Main_Level", 2}}));
    EXPECT_EQ(many.hostLacks, (std::set<std::string>{"moreApps", "showFullAd"}));
    EXPECT_EQ(many.startScreen, "Drum_Play");
    EXPECT_EQ(many.monkeyEvents, 5);
    EXPECT_TRUE(many.monkeyVerbose && many.decodeSounds);
    EXPECT_EQ(many.script, "-");
}

TEST(HeadlessOptions, AWrongOptionSaysWhatItWants) {
    const std::string usage = playroom::headless::usageText();
    struct Case {
        std::vector<std::string> args;
        std::string says;  // the whole text for stderr
    } cases[] = {
        {{"--draw"}, "playroom: --draw wants none, every, changed or damaged\n"},
        {{"--draw", "all"}, "playroom: --draw wants none, every, changed or damaged\n"},
        {{"--draw", ""}, "playroom: --draw wants none, every, changed or damaged\n"},
        {{"--draw", "Every"}, "playroom: --draw wants none, every, changed or damaged\n"},
        {{"--draw-counts"}, usage},
        {{"--script"}, usage},
        {{"--pictures", "3x"}, "playroom: --pictures wants 1x or 2x\n"},
        {{"--size", "0x768"}, "playroom: --size wants WxH, each from 1 to 8192, for example 1024x768\n"},
        {{"--start", "No_Such_Screen"}, "playroom: no screen class No_Such_Screen in this build\n"},
        {{"--set", "nothing=1"},
         "playroom: --set wants NAME=VALUE of a shared variable, VALUE a whole number from -2147483648 to 2147483647\n"},
        {{"--draw", "every", "--frames"}, "playroom: unknown option --frames\n" + usage},
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(playroom::headless::parseOptions(c.args, o, error)) << c.args[0];
        EXPECT_EQ(error, c.says) << c.args[0];
    }
}

TEST(HeadlessOptions, AnOptionBeatsTheEnvironmentAndAWrongVariableDrawsNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* drawVariable;    // null: unset
        const char* countsVariable;  // null: unset
        Mode mode;
        std::string countsFile, countsName, warning;
    } cases[] = {
        {"nothing set", {}, nullptr, nullptr, Mode::None, "", "", ""},
        {"the variable alone", {}, "damaged", "/tmp/v", Mode::Damaged, "/tmp/v", "PLAYROOM_HEADLESS_DRAW_COUNTS", ""},
        {"an empty variable", {}, "", nullptr, Mode::None, "", "", ""},
        {"a wrong variable", {}, "sometimes", nullptr, Mode::None, "", "",
         "playroom: PLAYROOM_HEADLESS_DRAW wants every, changed or damaged, not sometimes\n"},
        {"none was never the variable's", {}, "none", nullptr, Mode::None, "", "",
         "playroom: PLAYROOM_HEADLESS_DRAW wants every, changed or damaged, not none\n"},
        {"the option over the variable", {"--draw", "every"}, "changed", nullptr, Mode::Every, "", "", ""},
        {"none over the variable", {"--draw", "none"}, "every", nullptr, Mode::None, "", "", ""},
        {"the option over a wrong variable", {"--draw", "changed"}, "sometimes", nullptr, Mode::Changed, "", "", ""},
        {"the counts option over the variable", {"--draw-counts", "/tmp/o"}, "every", "/tmp/v", Mode::Every, "/tmp/o",
         "--draw-counts", ""},
        {"an empty counts option over the variable", {"--draw-counts", ""}, "every", "/tmp/v", Mode::Every, "",
         "--draw-counts", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string warning;
        FrameDrawing d = playroom::headless::frameDrawing(parsed(c.args), c.drawVariable, c.countsVariable, warning);
        EXPECT_EQ(d.mode, c.mode);
        EXPECT_EQ(d.countsFile, c.countsFile);
        EXPECT_EQ(d.countsName, c.countsName);
        EXPECT_EQ(warning, c.warning);
    }
}

#ifdef PLAYROOM_HAVE_GL_HEADLESS
// The binary with the variables set as scripts set them, and options given.
TEST(HeadlessOptions, TheDrawOptionsBeatTheVariablesInARealRun) {
    // The drums, left alone after the launch: frames where nothing changes.
    const std::string script = "wait 3\n";
    struct Case {
        const char* what;
        const char* variable;
        std::vector<std::string> options;  // COUNTS stands for the option's counts file
        bool optionCounts;                 // the option's file is written, else none at all
        bool skips;                        // unchanged frames were not drawn
    } cases[] = {
        {"every frame over the variable's changed ones", "changed", {"--draw", "every", "--draw-counts", "COUNTS"},
         true, false},
        {"changed frames over the variable's every one", "every", {"--draw", "changed", "--draw-counts", "COUNTS"},
         true, true},
        {"the variable's mode, the option's counts", "changed", {"--draw-counts", "COUNTS"}, true, true},
        {"no drawing over the variable's", "every", {"--draw", "none", "--draw-counts", "COUNTS"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = testsupport::tempDir();
        const std::string optionFile = dir + "/option.counts", variableFile = dir + "/variable.counts";
        std::vector<std::string> args = {"--start", "Drum_Play"};
        for (const std::string& o : c.options) args.push_back(o == "COUNTS" ? optionFile : o);
        ::setenv("PLAYROOM_HEADLESS_DRAW", c.variable, 1);
        ::setenv("PLAYROOM_HEADLESS_DRAW_COUNTS", variableFile.c_str(), 1);
        testsupport::RunResult r = testsupport::run(script, args);
        ::unsetenv("PLAYROOM_HEADLESS_DRAW");
        ::unsetenv("PLAYROOM_HEADLESS_DRAW_COUNTS");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(testsupport::readFile(variableFile), "") << "the variable's file is not written";
        std::ifstream in(optionFile);
        std::string drawn, skipped;
        long long nDrawn = -1, nSkipped = -1;
        bool written = static_cast<bool>(in >> drawn >> nDrawn >> skipped >> nSkipped);
        EXPECT_EQ(written, c.optionCounts);
        if (written) {
            EXPECT_EQ(drawn + " " + skipped, "drawn skipped");
            // 3 s of frames, besides the launch's.
            EXPECT_GE(nDrawn + nSkipped, 180);
            EXPECT_GT(nDrawn, 0);
            EXPECT_EQ(nSkipped > 0, c.skips);
        }
        testsupport::removeTree(dir);
    }
}
#endif

TEST(HeadlessOptions, AWrongDrawModeStopsTheRunWithOneLineAndTheHelpNamesTheOptions) {
    testsupport::RunResult r = testsupport::run("wait 0.1\n", {"--draw", "sometimes"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "playroom: --draw wants none, every, changed or damaged\n");
    EXPECT_EQ(r.out, "") << "nothing ran";
    testsupport::RunResult help = testsupport::run("", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("[--draw none|every|changed|damaged] [--draw-counts FILE]"), std::string::npos) << help.out;
}

}  // namespace
