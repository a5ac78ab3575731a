// Helpers for the navigation suites: the engine's timing rule, chooser
// layouts, start options and swipes; the trace is read with the shared
// helpers (tests/support/Trace.h).
#pragma once

#include <string>
#include <vector>

#include "tests/support/Playroom.h"
#include "tests/support/Script.h"

namespace navtest {

using testsupport::dumps;
using testsupport::events;
using testsupport::kFrame;
using testsupport::NodeLine;
using testsupport::RunResult;
using testsupport::sounds;
using testsupport::tap;
using testsupport::timeOf;
using testsupport::TraceLine;

// Expects `later` to be `seconds` after `earlier` on the engine's timing rule.
void expectDelay(double earlier, double later, double seconds, const std::string& what);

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

// A level drag from fromX to toX.
std::string swipe(float fromX, float toX, float y = 400);
// A press at one point and its release at another, with no move between.
std::string press(float downX, float downY, float upX, float upY);
// The log line of a lifted finger.
std::string pointLog(float x, float y);

}  // namespace navtest
