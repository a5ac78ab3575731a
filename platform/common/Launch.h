// One launch and one shutdown for every host (headless, desktop, browser,
// Android). The order of the steps lives here, because tests and logs see
// it; each host hands in only what is its own: how it opens what it draws
// in, its renderer, its host services, its sound and its trace sink.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Log.h"

class AppDelegate;

namespace engine {
class Application;
class AudioBackend;
class Renderer;
struct GLContextAttrs;
}  // namespace engine

namespace playroom {
class Host;
}

namespace playroom::common {

// The game's view in pixels.
struct ViewSize {
    int width = 0, height = 0;
};

// The title's rays and the balloons' sway look the same at a third of the frames.
constexpr double kAmbientFrameSeconds = 1.0 / 20.0;

struct LaunchParts {
    // Set first: every later step may read or write files.
    std::string assetDir, dataDir;
    // Started as soon as the files can be found (the desktop decodes the
    // loading card while its window opens). May be empty.
    std::function<void()> filesKnown;
    uint64_t seed = 0;
    engine::TraceSink trace;
    // Given the context attributes the game asked for, opens what the host
    // draws in (a window, a canvas's context) and sets the view's size.
    // False ends the launch; the host has said why. Empty: nothing to open,
    // the view has `view`'s size.
    std::function<bool(const engine::GLContextAttrs& attrs, ViewSize& view)> openDisplay;
    ViewSize view;
    // The sound the game plays through, or null for none. May be empty.
    std::function<engine::AudioBackend*()> audio;
    Host* host = nullptr;
    // A renderer for the view, which the host keeps; null ends the launch
    // (the host has said why).
    std::function<engine::Renderer*(ViewSize view)> renderer;
    // The host's last step before the game starts (its input events). May be empty.
    std::function<void()> ready;
    // A window or page that shows only the frames drawn: while only slow
    // decorative motion moves, a frame is drawn kAmbientFrameSeconds apart
    // (the game still steps every frame). Off where every frame is looked
    // at (the headless runner).
    bool paceAmbientMotion = false;
};

// Runs the launch to the first screen: the application, or null when the
// display or the renderer could not be had (with the sound and the host
// taken off again).
AppDelegate* launch(const LaunchParts& parts);

struct ShutdownParts {
    // Runs once the game's sound is off: the host closes its device. May be empty.
    std::function<void()> silenced;
    // True: file work still running finishes while the game and its host
    // are there, so a save reaches the host (the desktop copies it into the
    // pictures folder). False: the scenes go first and the host stays to the
    // very end (the headless runner, which has waited for its work after
    // every input: its trace ends as it always has).
    bool workFinishesFirst = true;
};

// Silence, then the scenes, then the host; what the last screen wrote is on
// the disk when this returns. The host frees its renderer and display after.
void shutdown(const ShutdownParts& parts = {});

// Pieces of the launch for a host that is driven in steps (Android: its
// activity asks for the attributes before its surface exists, and launches
// once it has one): the context attributes the application asks for (the
// engine's defaults without one),
engine::GLContextAttrs contextAttributes(engine::Application* app);
// and the launch proper, in a view of `view`'s size (without an application
// only the size is kept, for the view made later).
void launchInView(engine::Application* app, ViewSize view);

// A trace record as one line: "T KIND DETAILS", T in seconds with 3 decimals.
std::string traceLine(double seconds, const std::string& kind, const std::string& details);
// The trace printed on stdout, line by line (the headless runner, the browser's console).
engine::TraceSink printedTrace();

}  // namespace playroom::common
