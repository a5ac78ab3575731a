// Launch through the real binary: the wide-screen rule, the design area, the
// first screen.
#include <string>

#include "tests/support/Playroom.h"

using testsupport::run;

namespace {

// One window size, written as the --size option takes it, and whether the game should treat it as
// wide.
struct SizeCase {
    const char* size;
    bool wide;
};

class WideScreenRule : public ::testing::TestWithParam<SizeCase> {};

// The script is the single command "state", which prints the globals after launch. The flag and
// the shift go together: 1 with 167, or 0 with 0.
TEST_P(WideScreenRule, FlagAndCornerShift) {
    const SizeCase& c = GetParam();
    auto r = run("state\n", {"--size", c.size});
    ASSERT_EQ(r.status, 0) << r.err;
    auto st = r.state();
    EXPECT_EQ(st["isIphone5"], c.wide ? 1 : 0) << c.size;
    EXPECT_EQ(st["iphonePos"], c.wide ? 167 : 0) << c.size;
}

// The sizes close in on the limit from both sides: 1366 / 1024 = 1.334 is not wide, while 1000 /
// 700 = 1.43 is. An upright 768 x 1024 is not wide either. The last argument names each case after
// its size, such as s1280x720.
INSTANTIATE_TEST_SUITE_P(Sizes, WideScreenRule,
                         ::testing::Values(SizeCase{"1024x768", false}, SizeCase{"1280x720", true},
                                           SizeCase{"1920x1080", true}, SizeCase{"1280x800", true},
                                           SizeCase{"2048x1536", false}, SizeCase{"1366x1024", false},
                                           SizeCase{"1000x700", true}, SizeCase{"768x1024", false},
                                           SizeCase{"1136x640", true}),
                         [](const ::testing::TestParamInfo<SizeCase>& tp) { return std::string("s") + tp.param.size; });

TEST(Launch, LogsTheFrameSizeAndTheDiagnosticFlag) {
    auto r = run("", {"--size", "1136x640"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0].text(), "log main");
    EXPECT_EQ(r.lines[1].text(), "log 1136.000000 , 640.000000");
    EXPECT_EQ(r.lines[2].text(), "log Iphone5 is 1") << "a known phone size";
    auto other = run("", {"--size", "1280x720"});
    // 1280 x 720 is wide by the rule above and still logs 0, so this line must not be read as the
    // wide-screen flag.
    EXPECT_TRUE(other.has("log", "Iphone5 is 0")) << "the match only changes the diagnostic line";
    // State is printed on request only, and this script is empty.
    EXPECT_EQ(other.state().size(), 0u);
}

// The longer side becomes 1024 in each case. A square window gets a square area, and 1920 x 1080
// gets 1024 x 768, not a wider one.
TEST(Launch, DesignAreaFollowsOrientation) {
    struct { const char* size; const char* screen; } cases[] = {
        {"1024x768", "size=1024.00,768.00"}, {"768x1024", "size=768.00,1024.00"},
        {"1000x1000", "size=1024.00,1024.00"}, {"1920x1080", "size=1024.00,768.00"}};
    for (auto& c : cases) {
        auto r = run("dump\n", {"--size", c.size});
        ASSERT_EQ(r.status, 0) << r.err;
        auto nodes = r.dump();
        ASSERT_FALSE(nodes.empty());
        EXPECT_EQ(nodes[0].depth, 1);
        EXPECT_EQ("size=" + nodes[0].get("size"), c.screen) << c.size;
    }
}

TEST(Launch, FirstSceneIsTheLoadingScreenAtOnce) {
    auto r = run("");
    ASSERT_EQ(r.status, 0) << r.err;
    auto scenes = r.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0], "Splash_Screen cut");
    // Time zero means that the scene was set up before any frame moved the clock.
    EXPECT_EQ(r.first("scene")->t, 0.0);
}

}  // namespace
