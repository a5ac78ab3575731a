// Helpers for the puzzle and memory suites: start a screen straight from the
// binary (testsupport::runScreen) and read its sounds, logs and pictures out
// of the trace with the shared helpers.
#pragma once

#include <string>
#include <vector>

#include "tests/support/Playroom.h"
#include "tests/support/Script.h"

namespace puzzletest {

using testsupport::at;
using testsupport::Box;
using testsupport::boxOf;
using testsupport::childrenOf;
using testsupport::down;
using testsupport::dumps;
using testsupport::findNode;
using testsupport::kFrame;
using testsupport::logs;
using testsupport::Match;
using testsupport::move;
using testsupport::NodeLine;
using testsupport::pictures;
using testsupport::played;
using testsupport::plays;
using testsupport::RunResult;
using testsupport::runScreen;
using testsupport::tap;
using testsupport::timeOf;
using testsupport::up;
using testsupport::wait;

// The one picture showing exactly `image` (fails the test if not exactly one).
NodeLine picture(const std::vector<NodeLine>& dump, const std::string& image);

}  // namespace puzzletest
