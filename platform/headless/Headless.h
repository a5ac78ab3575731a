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

// A backend that can draw offscreen installs a factory here; the runner
// asks for a renderer when it starts (window size in pixels).
using RendererFactory = std::function<engine::Renderer*(int width, int height)>;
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
