// The headless runner's command line, read into one value before anything
// runs: what the runner is to do, and nothing done yet.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/Headless.h"

namespace playroom::headless {

struct Options {
    int width = 1024, height = 768;
    uint64_t seed = 1;
    std::string script;  // a file, "-" for standard input, empty for none
    std::string assets, dataDir;
    std::string startScreen;                        // --start: straight to this screen after launch
    std::vector<std::pair<std::string, int>> sets;  // --set NAME=VALUE, in order
    std::set<std::string> hostLacks;                // host methods that are missing
    long long monkeyEvents = 0;
    bool monkeyVerbose = false, decodeSounds = false;
    int pictureScale = 0;  // --pictures 1x|2x; 0: as the window's size has it
    // Unset: the environment decides (frameDrawing below).
    std::optional<FrameDrawing::Mode> draw;
    std::optional<std::string> drawCounts;
};

// Reads the arguments after the program's name (--headless among them is
// skipped). False with what to print on stderr, for exit status 2.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The variables that stand in for --draw and --draw-counts.
inline constexpr const char* kDrawVariable = "PLAYROOM_HEADLESS_DRAW";
inline constexpr const char* kCountsVariable = "PLAYROOM_HEADLESS_DRAW_COUNTS";

// The frame drawing of a run: the options' own, else PLAYROOM_HEADLESS_DRAW
// and PLAYROOM_HEADLESS_DRAW_COUNTS (their values, null when unset), so that
// scripts that set them keep working. A variable of no known mode draws
// nothing and leaves a line for stderr in `warning`.
FrameDrawing frameDrawing(const Options& options, const char* drawVariable, const char* countsVariable,
                          std::string& warning);

}  // namespace playroom::headless
