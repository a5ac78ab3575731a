// The random player: a short run keeps every invariant, a seed replays
// exactly, and a broken invariant or asset is named with seed and event.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reliability/ReliabilityTest.h"

namespace {

// Stays an aggregate that monkey() fills in field order, so a field moved or put in between
// changes what lands where. `lines` is the part of `out` the tests mostly read.
struct MonkeyRun {
    int status = -1;
    std::string out, err;
    std::vector<std::string> lines;  // "monkey: ..." lines
    // Gives an empty string when no such line was printed, so substr() or find() on it fails an
    // expectation instead of reading from an empty vector.
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }
};

// Each call gets a data directory that is removed again before the result is returned, so what a
// run saved there is not left for the next. The caller's arguments come first, then the directory,
// the event count and the seed.
MonkeyRun monkey(long long events, unsigned seed, std::vector<std::string> args = {}) {
    std::string dataDir = testsupport::tempDir();
    args.insert(args.end(), {"--data-dir", dataDir, "--monkey", std::to_string(events), "--seed", std::to_string(seed)});
    testsupport::RunResult r = testsupport::run("", args);
    testsupport::removeTree(dataDir);
    MonkeyRun m{r.status, r.out, r.err, {}};
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 8, "monkey: ") == 0) m.lines.push_back(line);
    return m;
}

// The phrase is 9 characters long, so the number starts at `at + 9` and atoi() stops at the space
// behind it: "monkey: 20000 events, 17 screens reached" gives 17. A line without the phrase gives
// -1, which is below the bound the soak test sets.
int screensReached(const std::string& closing) {
    auto at = closing.find(" events, ");
    return at == std::string::npos ? -1 : std::atoi(closing.c_str() + at + 9);
}

TEST(Monkey, ShortRunKeepsEveryInvariant) {
    // Also the sanitizer build's soak: 20000 events through the whole game.
    MonkeyRun m = monkey(20000, 11);
    ASSERT_EQ(m.status, 0) << m.out.substr(0, 4000) << m.err;
    EXPECT_EQ(m.last().substr(0, 22), "monkey: 20000 events, ") << m.last();
    EXPECT_NE(m.last().find(" screens reached, 0 violations"), std::string::npos) << m.last();
    // Most screens in 20000 events: the aim at pictures and the chooser steering work.
    EXPECT_GE(screensReached(m.last()), 17) << m.out;
    EXPECT_EQ(m.lines.front(), "monkey: event 0 reached Splash_Screen");
}

TEST(Monkey, ASeedReplaysExactly) {
    MonkeyRun a = monkey(1500, 4, {"--monkey-verbose"});
    MonkeyRun b = monkey(1500, 4, {"--monkey-verbose"});
    MonkeyRun c = monkey(1500, 5, {"--monkey-verbose"});
    ASSERT_EQ(a.status, 0) << a.err;
    // Two empty outputs would be equal too, so the run must first have printed a good deal. The
    // comparisons below avoid EXPECT_EQ, which would print both long texts on a failure.
    ASSERT_GT(a.out.size(), 10000u);
    EXPECT_TRUE(a.out == b.out) << "seed 4 played differently twice";
    EXPECT_FALSE(a.out == c.out) << "seeds 4 and 5 played the same";
}

struct ViolationCase {
    // Becomes the end of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    std::vector<std::string> args;
    const char* what;  // the end of the violation line
};

void PrintTo(const ViolationCase& c, std::ostream* os) { *os << c.name; }

class MonkeyViolation : public ::testing::TestWithParam<ViolationCase> {};

TEST_P(MonkeyViolation, NamesSeedEventAndWhatBrokeThenStops) {
    const ViolationCase& c = GetParam();
    MonkeyRun m = monkey(500, 3, c.args);
    EXPECT_EQ(m.status, 1) << m.out;
    ASSERT_GE(m.lines.size(), 2u) << m.out;
    // The violation stands next to last and the summary last. The assertion above keeps size() - 2
    // from wrapping round.
    const std::string& v = m.lines[m.lines.size() - 2];
    // These 35 characters end inside "seed"; the next check takes the whole word with its number,
    // and its closing space keeps seed 30 from passing for 3.
    EXPECT_EQ(v.substr(0, 35), "monkey: violation at event 0 of see") << v;
    EXPECT_NE(v.find(" of seed 3 "), std::string::npos) << v;
    EXPECT_NE(v.find(c.what), std::string::npos) << v;
    // 0 although 500 were asked for: the fault is found at event 0 and the run stops there.
    EXPECT_EQ(m.last().substr(0, 18), "monkey: 0 events, ") << m.last();
    EXPECT_NE(m.last().find(", 1 violations"), std::string::npos) << m.last();
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, MonkeyViolation,
    ::testing::Values(
        ViolationCase{"OddBoard", {"--set", "Memory_Count=5"}, "Memory_Count=5 is odd"},
        ViolationCase{"BoardTooLarge", {"--set", "Memory_Count=18"}, "Memory_Count=18 outside 4..16"},
        ViolationCase{"NoSuchActivity", {"--set", "Main_Level=9"}, "Main_Level=9 outside 1..8"},
        ViolationCase{"ActivityEight", {"--set", "isPlayArea=1", "--set", "Main_Level=8"}, "isPlayArea=1 with Main_Level=8"},
        ViolationCase{"ScrollerSwitch", {"--set", "isScrollViewTouch=2"}, "isScrollViewTouch=2 outside 0..1"},
        ViolationCase{"PictureEleven", {"--set", "sublevel=11", "--start", "hexa_Puzzle"},
                      "hexa_Puzzle was built for picture sublevel=11 (1..10)"},
        ViolationCase{"WrongInstrument", {"--set", "sublevel=2", "--start", "Flute"}, "Flute opened with sublevel=2, which means Make_Piano"},
        ViolationCase{"PageZero", {"--set", "currentScreen=0"}, "currentScreen=0 outside 1..10"}),
    [](const ::testing::TestParamInfo<ViolationCase>& i) { return std::string(i.param.name); });

TEST(Monkey, AMissingPictureIsAViolation) {
    testsupport::BrokenAssets assets({{"Title.png", testsupport::Breakage::Kind::Remove}});
    MonkeyRun m = monkey(100, 8, {"--assets", assets.dir()});
    EXPECT_EQ(m.status, 1);
    ASSERT_GE(m.lines.size(), 2u) << m.out;
    EXPECT_NE(m.lines[m.lines.size() - 2].find("broken asset: asset Title.png: missing"), std::string::npos)
        << m.lines[m.lines.size() - 2];
}

TEST(Monkey, APictureThatCannotBeDecodedIsAViolation) {
    // Its header is whole, so only decoding finds the damage.
    testsupport::BrokenAssets assets({{"rays.png", testsupport::Breakage::Kind::Truncate, 0.5}});
    MonkeyRun m = monkey(100, 8, {"--assets", assets.dir()});
    EXPECT_EQ(m.status, 1);
    ASSERT_GE(m.lines.size(), 2u) << m.out;
    EXPECT_NE(m.lines[m.lines.size() - 2].find("broken asset: rays.png cannot be decoded"), std::string::npos)
        << m.lines[m.lines.size() - 2];
}

}  // namespace
