#include "platform/headless/Headless.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/Host.h"
#include "app/Navigation.h"
#include "engine/Audio.h"
#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SoftwareRenderer.h"
#include "platform/common/Files.h"
#include "platform/common/Launch.h"
#include "platform/headless/HeadlessOptions.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/Script.h"

using namespace engine;

namespace playroom::headless {

namespace {

// The function holds a static that is built on the first call, so a backend may install its
// factory from a static initialiser in another file without depending on the order in which files
// are initialised.
RendererFactory& rendererFactory() {
    static RendererFactory f;
    return f;
}

// Records every host call in the trace; methods named in --host-lacks are missing.
class TraceHost : public Host {
public:
    std::set<std::string> lacks;
    // False tells the caller that the method is missing, and such a call leaves no trace line: the
    // trace holds just the calls the host accepted.
    bool callStaticVoid(const std::string& method) override {
        if (lacks.count(method)) return false;
        trace("host", method);
        return true;
    }
};

// Empty until a backend installs a check. run() tests for that before it puts DecodingSilence in
// place, because calling an empty std::function throws.
SoundDecodeCheck& soundDecodeCheck() {
    static SoundDecodeCheck f;
    return f;
}

// Silence that still decodes every sound once, so a broken file is logged
// (once, naming it) as on the desktop.
class DecodingSilence : public AudioBackend {
public:
    void preload(const std::string&) override {}
    void play(int, const std::string& path) override {
        // insert() reports false for a path seen before, so a sound played in a loop costs one
        // decode, and a broken one gives one report.
        if (!checked_.insert(path).second) return;
        std::string error;
        // The report names the file after the last slash. Without a slash rfind() gives npos, npos
        // + 1 wraps to 0, and the whole path is used.
        if (!soundDecodeCheck()(path, error))
            FileUtils::reportBrokenAsset(path.substr(path.rfind('/') + 1), ("sound cannot be decoded: " + error).c_str());
    }
    void stop(int) override {}
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}

private:
    std::set<std::string> checked_;
};

// A data directory made for this run goes with it: runs are many (every
// test), and each would leave a folder behind.
struct TemporaryDir {
    std::string path;
    TemporaryDir() = default;
    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;
    ~TemporaryDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

// What the set-up made, for the script and the random player; it goes at the end of the run.
struct Session {
    TemporaryDir temporary;  // removed last
    std::vector<Command> commands;
    TraceHost host;
    DecodingSilence silence;
    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<Renderer> renderer;
    AppDelegate* app = nullptr;
};

// The fixed step keeps the game's clock apart from the machine's: however long a frame takes to
// compute, sixty calls are one second of play.
void frame() { Director::getInstance()->mainLoop(1.0f / 60.0f); }

// Callers give points in the scene's own coordinates (the monkey takes them from node boxes). The
// dispatcher gets them converted, so input should go through touch() and not straight to it.
Vec2 toView(float x, float y) { return Director::getInstance()->convertToUI({x, y}); }

// File work an input started (a save) is waited for at once, so that what
// it leads to (the host call) lands in the trace where the input did,
// however fast the disk is.
void touch(EventDispatcher::TouchPhase phase, int finger, float x, float y) {
    EventDispatcher::get().dispatchTouch(phase, finger, toView(x, y));
    BackgroundWork::finishAll();
}

#ifdef PLAYROOM_DEFAULT_ASSETS
const char* const kBuildAssets = PLAYROOM_DEFAULT_ASSETS;
#else
const char* const kBuildAssets = "";
#endif

// The asset folder named, else the first found of the usual places; empty
// (said on stderr, naming the given one or the last place looked) when none is there.
std::string assetDir(const Options& opt, const char* argv0) {
    const std::string exe = common::executableDir(argv0);
    std::string found = common::findAssetDir(opt.assets, exe, kBuildAssets);
    if (found.empty()) {
        std::string named = !opt.assets.empty() ? opt.assets : common::assetDirCandidates(exe, kBuildAssets).back();
        std::fprintf(stderr, "playroom: asset directory not found: %s (build the assets or pass --assets DIR)\n",
                     named.c_str());
    }
    return found;
}

// The script read and checked before anything runs: 0, or the exit status (said on stderr).
int readScript(const std::string& path, std::vector<Command>& commands) {
    std::string text;
    if (path == "-") {
        if (!FileUtils::readStream(stdin, FileKind::Script, text)) {
            std::fprintf(stderr, "playroom: the script on standard input is too long (more than %zu bytes)\n",
                         FileUtils::maxBytes(FileKind::Script));
            return 2;
        }
    } else if (!path.empty()) {
        std::string why;
        auto bytes = FileUtils::readFile(path, FileKind::Script, &why);
        if (!bytes) {
            std::fprintf(stderr, "playroom: cannot read script %s: %s\n", path.c_str(), why.c_str());
            return 2;
        }
        text.assign(bytes->begin(), bytes->end());
    }
    ParseResult script = parseScript(text);
    if (!script.ok()) {
        std::fprintf(stderr, "%s\n", script.error.c_str());
        return 2;
    }
    // Screenshots write only regular files: refused before anything runs.
    for (const Command& c : script.commands) {
        std::string why;
        if (c.kind == Command::Kind::Screenshot && !FileUtils::checkOutputPath(c.file, why)) {
            std::fprintf(stderr, "line %d: screenshot refused: %s\n", c.line, why.c_str());
            return 2;
        }
    }
    commands = std::move(script.commands);
    return 0;
}

// The folder named, else a fresh one for this run only: 0, or the exit status (said on stderr).
int dataDir(const Options& opt, TemporaryDir& temporary, std::string& dir) {
    if (!opt.dataDir.empty()) {
        dir = opt.dataDir;
        if (common::isDirectory(dir)) return 0;
        std::fprintf(stderr, "playroom: data directory not found: %s\n", dir.c_str());
        return 1;
    }
    char tmpl[] = "/tmp/playroom-data-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        std::fprintf(stderr, "playroom: cannot make a temporary data directory\n");
        return 1;
    }
    dir = temporary.path = tmpl;
    return 0;
}

// The renderer of the run: the offscreen one a GPU backend offers, else screenshots drawn on the CPU.
Renderer* makeRenderer(const Options& opt, common::ViewSize view) {
    Renderer* r = nullptr;
    if (rendererFactory()) {
        std::string warning;
        FrameDrawing drawing =
            frameDrawing(opt, std::getenv(kDrawVariable), std::getenv(kCountsVariable), warning);
        if (!warning.empty()) std::fputs(warning.c_str(), stderr);
        r = rendererFactory()(view.width, view.height, drawing);
    }
    return r ? r : new SoftwareRenderer(view.width, view.height);
}

// Everything up to the first screen, then --set and --start: 0, or the exit status (said on stderr).
int setUp(const Options& opt, const char* argv0, Session& s) {
    common::LaunchParts parts;
    parts.assetDir = assetDir(opt, argv0);
    if (parts.assetDir.empty()) return 1;
    if (int status = readScript(opt.script, s.commands)) return status;
    if (int status = dataDir(opt, s.temporary, parts.dataDir)) return status;

    parts.seed = opt.seed;
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    if (opt.monkeyEvents > 0) {
        s.monkey = std::make_unique<Monkey>(opt.seed, opt.monkeyVerbose);
        parts.trace = [m = s.monkey.get()](double t, const std::string& kind, const std::string& details) {
            m->onTrace(t, kind, details);
        };
    } else {
        parts.trace = common::printedTrace();
    }
    if ((opt.decodeSounds || s.monkey) && soundDecodeCheck()) parts.audio = [&s] { return &s.silence; };
    s.host.lacks = opt.hostLacks;
    parts.host = &s.host;
    if (opt.pictureScale) GLView::fixPictureScale(opt.pictureScale);
    parts.view = {opt.width, opt.height};
    parts.renderer = [&](common::ViewSize view) {
        s.renderer.reset(makeRenderer(opt, view));
        return s.renderer.get();
    };
    s.app = common::launch(parts);

    for (auto& [name, value] : opt.sets) setGameStateVariable(name, value, false);
    if (!opt.startScreen.empty()) Director::getInstance()->replaceScene(createScreenScene(opt.startScreen));
    return 0;
}

void press(KeyCode k) {
    EventDispatcher::get().dispatchKey(k, true);
    EventDispatcher::get().dispatchKey(k, false);
    BackgroundWork::finishAll();
}

// The screenshot command: 0, or the exit status (said on stderr).
int screenshot(const Command& c, Renderer& renderer) {
    std::string err = "this build has no offscreen renderer", why;
    if (renderer.screenshot(c.file, err)) return 0;
    std::fflush(stdout);
    // Something put a link or device there while the script ran.
    bool refused = !FileUtils::checkOutputPath(c.file, why);
    std::fprintf(stderr, "line %d: screenshot %s: %s\n", c.line, refused ? "refused" : "failed",
                 refused ? why.c_str() : err.c_str());
    return refused ? 2 : 1;
}

// Plays the script's commands: 0, or the exit status of the last failed screenshot.
int playScript(const Session& s) {
    int status = 0;
    for (const Command& c : s.commands) {
        switch (c.kind) {
            case Command::Kind::Wait: {
                long long frames = std::llround(c.seconds * 60.0);
                for (long long k = 0; k < frames; ++k) frame();
                break;
            }
            case Command::Kind::Touch: {
                auto phase = c.phase == Command::Phase::Down   ? EventDispatcher::TouchPhase::Began
                             : c.phase == Command::Phase::Move ? EventDispatcher::TouchPhase::Moved
                                                               : EventDispatcher::TouchPhase::Ended;
                touch(phase, c.finger, c.x1, c.y1);
                break;
            }
            case Command::Kind::Tap:
                touch(EventDispatcher::TouchPhase::Began, 0, c.x1, c.y1);
                frame();
                touch(EventDispatcher::TouchPhase::Ended, 0, c.x1, c.y1);
                break;
            case Command::Kind::Drag:
                touch(EventDispatcher::TouchPhase::Began, 0, c.x1, c.y1);
                for (int k = 1; k <= c.steps; ++k) {
                    frame();
                    float t = static_cast<float>(k) / static_cast<float>(c.steps);
                    touch(EventDispatcher::TouchPhase::Moved, 0, c.x1 + (c.x2 - c.x1) * t, c.y1 + (c.y2 - c.y1) * t);
                }
                frame();
                touch(EventDispatcher::TouchPhase::Ended, 0, c.x2, c.y2);
                break;
            case Command::Kind::Key: press(c.backKey ? KeyCode::Back : KeyCode::Other); break;
            case Command::Kind::Background:
                s.app->applicationDidEnterBackground();
                BackgroundWork::finishAll();
                break;
            case Command::Kind::Foreground: s.app->applicationWillEnterForeground(); break;
            case Command::Kind::State: trace("state", describeGameState()); break;
            case Command::Kind::Dump: dumpScene(); break;
            case Command::Kind::Screenshot:
                if (int failed = screenshot(c, *s.renderer)) status = failed;
                break;
        }
    }
    return status;
}

// The random player after the script: 0, or 1 on a broken invariant.
int playMonkey(const Options& opt, Session& s) {
    Monkey::Hooks hooks;
    hooks.frame = frame;
    hooks.touch = [](EventDispatcher::TouchPhase phase, int finger, float x, float y) { touch(phase, finger, x, y); };
    hooks.app = s.app;
    return s.monkey->run(opt.monkeyEvents, hooks);
}

void dumpNode(const Node* n, int depth) {
    trace("node", describeNode(n, depth));
    for (const Node* c : n->getChildren()) dumpNode(c, depth + 1);
}

}  // namespace

// Replaces the factory installed before. Passing an empty function takes it away again, and run()
// then falls back to the software renderer.
void setRendererFactory(RendererFactory f) { rendererFactory() = std::move(f); }
void setSoundDecodeCheck(SoundDecodeCheck f) { soundDecodeCheck() = std::move(f); }

// Decimals are fixed so that dumps can be compared as text. What dumpExtra() returns is appended
// with no separator, so it has to bring its own leading space.
std::string describeNode(const Node* n, int depth) {
    Vec2 p = n->getPosition(), a = n->getAnchorPoint();
    Size s = n->getContentSize();
    Color3B c = n->getColor();
    return format("%d %s tag=%d pos=%.2f,%.2f anchor=%.2f,%.2f scale=%.3f,%.3f rot=%.2f opacity=%d color=%d,%d,%d "
                  "visible=%d z=%d size=%.2f,%.2f actions=%zu",
                  depth, n->kindName(), n->getTag(), static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(n->getScaleX()),
                  static_cast<double>(n->getScaleY()), static_cast<double>(n->getRotation()), n->getOpacity(), c.r,
                  c.g, c.b, n->isVisible() ? 1 : 0, n->getLocalZOrder(), static_cast<double>(s.width),
                  static_cast<double>(s.height), n->getNumberOfRunningActions()) +
           n->dumpExtra();
}

// The scene itself is not listed: its children get depth 1 and theirs 2, which lets a reader
// rebuild the tree from the flat lines. With no scene running nothing is traced.
void dumpScene() {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return;
    for (const Node* c : s->getChildren()) dumpNode(c, 1);
}

int run(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::fputs(error.c_str(), stderr);
        return 2;
    }
    Session s;
    if (int status = setUp(opt, argv[0], s)) return status;
    int status = playScript(s);
    if (s.monkey && status == 0) status = playMonkey(opt, s);
    std::fflush(stdout);
    // The trace host stays to the end, after the scenes: the trace ends as it always has.
    common::ShutdownParts shutdown;
    shutdown.workFinishesFirst = false;
    common::shutdown(shutdown);
    return status;
}

}  // namespace playroom::headless
