// The headless runner: virtual clock, scripted input, trace on stdout.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Renderer;
class Node;
}

namespace playroom::headless {

int run(int argc, char** argv);
// Its usage lines.
const char* usageText();

// Which frames the runner draws (--draw, else PLAYROOM_HEADLESS_DRAW): none,
// every one, only those that differ from the last (as the window does), or
// only the part of them that differs. The trace must not depend on it.
struct FrameDrawing {
    enum class Mode { None, Every, Changed, Damaged };
    Mode mode = Mode::None;
    // Where "drawn N skipped M" is added at the end (empty: nowhere), and
    // the option or variable that named it, for its error.
    std::string countsFile, countsName;
};

// A backend that can draw offscreen installs a factory here; the runner
// asks for a renderer when it starts (window size in pixels).
using RendererFactory = std::function<engine::Renderer*(int width, int height, const FrameDrawing& drawing)>;
void setRendererFactory(RendererFactory f);

// A backend that can decode sounds installs a check here (true when the
// file decodes, else false with a reason); --decode-sounds and --monkey use
// it to find broken sounds as the desktop game would, playing nothing.
using SoundDecodeCheck = std::function<bool(const std::string& path, std::string& error)>;
void setSoundDecodeCheck(SoundDecodeCheck f);

// One trace `node` line per node below the running scene, depth first.
void dumpScene();
std::string describeNode(const engine::Node* n, int depth);

}  // namespace playroom::headless
