// Helpers for the puzzle and memory suites: start a screen straight from the
// binary and read its sounds, logs and pictures out of the trace.
#pragma once

#include <string>
#include <vector>

#include "tests/support/Playroom.h"

namespace puzzletest {

using testsupport::NodeLine;
using testsupport::RunResult;

// One frame of the virtual clock: whatever a touch starts counts its time
// from the next frame, so "d seconds later" shows as d + kFrame.
constexpr double kFrame = 1.0 / 60;

// Runs `script` on `screen` (started directly, cut) with `args` and keeps only
// the trace from that screen's start on.
using testsupport::runScreen;

// "X Y" for a script line, and script lines built from it.
std::string at(float x, float y);
std::string tap(float x, float y);
std::string down(float x, float y);
std::string move(float x, float y);
std::string up(float x, float y);
std::string wait(double seconds);

// Files played in order (from time `from` on).
std::vector<std::string> played(const RunResult& r, double from = 0);
// How often `file` was played.
size_t plays(const RunResult& r, const std::string& file);
// Time of the first line of `kind` containing `needle` at or after `from`, or -1.
double timeOf(const RunResult& r, const std::string& kind, const std::string& needle, double from = 0);
// Log lines' texts, in order, that start with `prefix` (all if empty).
std::vector<std::string> logs(const RunResult& r, const std::string& prefix = "");

// The screen's own pictures (depth 2) whose image starts with `prefix`, in drawing order.
std::vector<NodeLine> pictures(const std::vector<NodeLine>& dump, const std::string& prefix);
// The one picture showing exactly `image` (fails the test if not exactly one).
NodeLine picture(const std::vector<NodeLine>& dump, const std::string& image);
// The children (depth 3) of the screen's picture at index `i` of the dump.
std::vector<NodeLine> childrenOf(const std::vector<NodeLine>& dump, size_t i);
// The first node of a dump of the given kind (empty NodeLine if none).
NodeLine firstOfKind(const std::vector<NodeLine>& dump, const std::string& kind);

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float midX() const { return (minX + maxX) / 2; }
    float midY() const { return (minY + maxY) / 2; }
};
// Box of a dumped picture in its parent's space (anchor and scale applied; no rotation).
Box boxOf(const NodeLine& n);

}  // namespace puzzletest
