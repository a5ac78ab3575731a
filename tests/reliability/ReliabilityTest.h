// Reliability test support: the real binary run with a watchdog and its
// peak memory, and its log lines that name a file. Asset folders with a
// file broken are the shared BrokenAssets (tests/support/Files.h).
#pragma once

#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

namespace reliability {

// The real binary, headless, with its peak memory: killed (and reported as
// timed out) if it runs longer than `seconds`.
struct MeasuredRun {
    int status = -1;
    bool timedOut = false;
    long maxRssKb = 0;
    std::string out, err;
};
MeasuredRun runMeasured(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null",
                        double seconds = 120);

// The trace's log lines whose text names `file`.
std::vector<std::string> logLinesNaming(const testsupport::RunResult& r, const std::string& file);

}  // namespace reliability
