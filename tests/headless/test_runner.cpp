// The headless runner's own behaviour: a bad script or asset folder is
// refused with a clear error, and the background and foreground commands
// reach the app's hooks.
#include "tests/support/Playroom.h"

using testsupport::run;

namespace {

TEST(Runner, BadScriptLinesStopWithTheirLineNumber) {
    struct { const char* script; const char* error; } cases[] = {
        {"wait 1\njump 3 4\n", "line 2: "},
        {"tap 10\n", "line 1: "},
        {"# comment\n\nwait -1\n", "line 3: "},
        {"finger 12 down 1 1\n", "line 1: "},
        {"drag 1 2 3 4 0\n", "line 1: "},
        {"key menu\n", "line 1: "},
        {"wait nan\n", "line 1: "},
        {"state extra\n", "line 1: "},
    };
    for (auto& c : cases) {
        auto r = run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.script << " -> " << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing runs when the script is bad";
    }
}

TEST(Runner, MissingAssetDirectoryIsAClearError) {
    auto r = run("wait 1\n", {"--assets", "/nonexistent/playroom-assets"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("asset directory not found"), std::string::npos) << r.err;
}

TEST(Runner, BackgroundStopsTheClockedWorkAndForegroundResumes) {
    auto r = run("background\nwait 5\nforeground\nstate\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has("sound", "pauseall"));
    EXPECT_TRUE(r.has("sound", "resumeall"));
    // The loading screen's 2.5 s wait does not pass while in the background.
    EXPECT_EQ(r.count("scene"), 1u);
}

}  // namespace
