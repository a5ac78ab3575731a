// Skipping unchanged frames changes no trace: long runs of the real binary
// with every frame drawn through the GL renderer, with only changed frames
// drawn and with only their changed part drawn (as the game window does)
// print the same trace, line for line, as a run that draws nothing; and the
// skipping runs did skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Playroom.h"

namespace {

struct Drawn {
    long long drawn = -1, skipped = -1;
};

// Runs with PLAYROOM_HEADLESS_DRAW=`mode` (none: unset) and reads the frame counts.
testsupport::RunResult runDrawing(const std::string& mode, const std::string& script, const std::vector<std::string>& args,
                                  Drawn& counts) {
    std::string file = testsupport::tempDir() + "/counts.txt";
    if (mode == "none") {
        ::unsetenv("PLAYROOM_HEADLESS_DRAW");
    } else {
        ::setenv("PLAYROOM_HEADLESS_DRAW", mode.c_str(), 1);
        ::setenv("PLAYROOM_HEADLESS_DRAW_COUNTS", file.c_str(), 1);
    }
    testsupport::RunResult r = testsupport::run(script, args);
    ::unsetenv("PLAYROOM_HEADLESS_DRAW");
    ::unsetenv("PLAYROOM_HEADLESS_DRAW_COUNTS");
    std::ifstream in(file);
    std::string word;
    in >> word >> counts.drawn >> word >> counts.skipped;
    std::remove(file.c_str());
    return r;
}

struct LongRun {
    const char* what;
    std::vector<std::string> args;
    std::string script;
    bool rests = true;  // has frames where nothing on screen changes
};

// Title, chooser, the jigsaw through the loading screen, pieces moved,
// waits at rest, back out again: about 40 s of frames.
const char* const kRoad =
    "wait 3\n"
    "tap 332 284\n"
    "wait 1.5\n"
    "drag 600 400 500 400\n"
    "wait 0.5\n"
    "tap 512 400\n"
    "wait 3.5\n"
    "drag 600 400 500 400\n"
    "wait 0.5\n"
    "tap 512 400\n"
    "wait 4\n"
    "drag 136 444 512 420 30\n"
    "wait 2\n"
    "drag 895 235 514 510 30\n"
    "wait 5\n"
    "dump\n"
    "key back\n"
    "wait 2\n"
    "key back\n"
    "wait 3\n"
    "state\n"
    "dump\n"
    "key back\n"
    "wait 8\n";

TEST(FrameSkipping, LongRunsPrintTheSameTraceWhicheverFramesAreDrawn) {
    std::vector<LongRun> runs = {
        {"the typical road to the jigsaw and back", {}, kRoad},
        {"drums played, then left alone",
         {"--start", "Drum_Play"},
         "wait 1\ntap 508 315\nwait 0.3\ntap 270 388\nwait 0.2\ntap 748 406\ntap 208 239\nwait 4\ndump\ntap 800 248\n"
         "wait 6\n"},
        {"a fast rub on the magic drawing",
         {"--start", "Magic_Draw", "--set", "sublevel=1"},
         "wait 1\ndrag 200 300 820 600 8\ndrag 820 600 220 260 8\ndrag 220 260 800 300 8\nwait 3\ndump\nwait 4\n"},
        {"a memory board of four, turned over",
         {"--start", "Memory_View", "--set", "Memory_Count=4"},
         "wait 1\ntap 333 470\nwait 0.5\ntap 513 470\nwait 1\ntap 693 470\nwait 0.5\ntap 873 470\nwait 6\ndump\n",
         false},  // the balloons at the bottom edge sway all the time
    };
    for (const LongRun& run : runs) {
        SCOPED_TRACE(run.what);
        Drawn none, every, changed, damaged;
        auto plain = runDrawing("none", run.script, run.args, none);
        auto all = runDrawing("every", run.script, run.args, every);
        auto some = runDrawing("changed", run.script, run.args, changed);
        auto part = runDrawing("damaged", run.script, run.args, damaged);
        ASSERT_EQ(plain.status, 0) << plain.err;
        ASSERT_EQ(all.status, 0) << all.err;
        ASSERT_EQ(some.status, 0) << some.err;
        ASSERT_EQ(part.status, 0) << part.err;
        EXPECT_GT(plain.lines.size(), 20u);
        EXPECT_EQ(all.out, plain.out);
        EXPECT_EQ(some.out, plain.out);
        EXPECT_EQ(part.out, plain.out);
        EXPECT_EQ(damaged.drawn, changed.drawn);
        EXPECT_EQ(damaged.skipped, changed.skipped);
        // Every frame really was drawn in one run, and in the other the unchanged ones were not.
        EXPECT_GT(every.drawn, 300);
        EXPECT_EQ(every.skipped, 0);
        EXPECT_GT(changed.drawn, 0);
        if (run.rests) {
            EXPECT_GT(changed.skipped, 0);
        }
        EXPECT_EQ(changed.drawn + changed.skipped, every.drawn);
    }
}

}  // namespace
