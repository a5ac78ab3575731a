// Helpers for the navigation suites: read scene changes, sounds, host calls
// and chooser layouts out of a headless run's trace.
#pragma once

#include <string>
#include <vector>

#include "tests/support/Playroom.h"

namespace navtest {

using testsupport::NodeLine;
using testsupport::RunResult;
using testsupport::TraceLine;

// One frame of the virtual clock. A callback or action started at time T
// runs from the next frame on, so "d seconds later" shows as d + kFrame.
constexpr double kFrame = 1.0 / 60;

// Time of the first trace line of `kind` containing `needle` at or after
// `from`, or -1.
double timeOf(const RunResult& r, const std::string& kind, const std::string& needle, double from = 0);
// Expects `later` to be `seconds` after `earlier` on the engine's timing rule.
void expectDelay(double earlier, double later, double seconds, const std::string& what);

// Every dump of the run, in the order printed (each at its own time).
std::vector<std::vector<NodeLine>> dumps(const RunResult& r);

// "play F", "stopall", "stop #N" for every sound line at or after `from` (ids dropped).
std::vector<std::string> sounds(const RunResult& r, double from = 0);
// Trace lines at or after `from`, as "KIND DETAILS", of the given kinds only
// (sound ids dropped, the asset loader's own log lines left out).
std::vector<std::string> events(const RunResult& r, const std::vector<std::string>& kinds, double from = 0);

// A dumped node's rotation in degrees.
float rotation(const NodeLine& n);

// A chooser's dump taken apart: its own pictures, the scroller and the pages.
struct ChooserView {
    NodeLine screen;
    std::vector<NodeLine> pictures;  // the screen's sprites, in drawing order
    NodeLine scroller;
    std::vector<NodeLine> pages;     // the scroller's children, in drawing order
    bool ok = false;
    // The page showing `image` (empty NodeLine if none).
    NodeLine page(const std::string& image) const;
    // The screen's picture showing `image`.
    NodeLine picture(const std::string& image) const;
    // The pages enlarged to 1.2, by image.
    std::vector<std::string> enlarged() const;
};
ChooserView chooserView(const std::vector<NodeLine>& dump);

// Arguments that start the run on `screen` (cut), with NAME=VALUE settings
// of shared variables before it, after the options in `extra`.
std::vector<std::string> startOn(const std::string& screen, const std::vector<std::string>& sets = {},
                                 const std::vector<std::string>& extra = {});

// Script fragments in world design units.
std::string tap(float x, float y);
std::string swipe(float fromX, float toX, float y = 400);
// A press at one point and its release at another, with no move between.
std::string press(float downX, float downY, float upX, float upY);
// The log line of a lifted finger.
std::string pointLog(float x, float y);

}  // namespace navtest
