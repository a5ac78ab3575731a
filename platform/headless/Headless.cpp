/*
 * Runs the game without a window: command-line options become settings, the assets, script and
 * data directory are checked while nothing has started yet, then the app is launched and the
 * script's commands are replayed against it. Time is virtual and moves by a sixtieth of a second
 * for each call of frame(), so waits, taps and drags are counted in frames. Trace lines go through
 * one sink, which prints them or hands them to the monkey, and the monkey plays after the script
 * through the same frame() and touch(). A backend installs its renderer factory and sound check
 * before run() starts, or the software renderer and no sound decoding are used.
 */
#include "platform/headless/Headless.h"

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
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
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "engine/RenderTarget.h"
#include "engine/Renderer.h"
#include "engine/SoftwareRenderer.h"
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

// stat() follows symbolic links, so a link to a directory counts as one. A path that is missing or
// cannot be examined gives false.
bool isDirectory(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string exeDir(const char* argv0) {
    std::string self;
    char buf[4096];
    // readlink() adds no terminating zero, so the string is built from the returned length. On
    // failure the name the program was started with has to do.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) self.assign(buf, static_cast<size_t>(n));
    else self = argv0 ? argv0 : "";
    // "/usr/bin/playroom" gives "/usr/bin". A bare name without a slash gives ".", the current
    // directory.
    auto slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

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

const char* const kUsage =
    "usage: playroom --headless [--size WxH] [--seed N] [--script FILE|-] [--assets DIR] "
    "[--data-dir DIR] [--host-lacks METHOD,...] [--start CLASS] [--set NAME=VALUE]... [--decode-sounds]\n"
    "       [--pictures 1x|2x]\n"
    "       [--monkey EVENTS [--monkey-verbose]]\n";

// Returns the exit code so that run() can leave with "return usage()". 2 stands for bad options, a
// bad script or a refused screenshot, 1 for directory trouble, a failed screenshot or a monkey
// violation.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

const char* usageText() { return kUsage; }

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

namespace {
void dumpNode(const Node* n, int depth) {
    trace("node", describeNode(n, depth));
    for (const Node* c : n->getChildren()) dumpNode(c, depth + 1);
}
}  // namespace

// The scene itself is not listed: its children get depth 1 and theirs 2, which lets a reader
// rebuild the tree from the flat lines. With no scene running nothing is traced.
void dumpScene() {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return;
    for (const Node* c : s->getChildren()) dumpNode(c, 1);
}

int run(int argc, char** argv) {
    int width = 1024, height = 768;
    uint64_t seed = 1;
    std::string scriptPath, assets, dataDir, startScreen;
    std::vector<std::pair<std::string, int>> sets;
    // Declared ahead of the option loop because --host-lacks fills its set directly.
    TraceHost host;
    long long monkeyEvents = 0;
    bool monkeyVerbose = false, decodeSounds = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument by advancing i, so the loop does not see it again as an
        // option. At the end of the line it gives null, which each option that needs a value turns
        // into an error.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") continue;
        const char* v = nullptr;
        if (a == "--size") {
            if (!(v = next()) || !parseSize(v, 1, RenderTarget::kMaxSide, width, height)) {
                std::fprintf(stderr, "playroom: --size wants WxH, each from 1 to %d, for example 1024x768\n",
                             RenderTarget::kMaxSide);
                return 2;
            }
        } else if (a == "--seed") {
            if (!(v = next()) || !parseWhole(v, seed)) {
                std::fprintf(stderr, "playroom: --seed wants a whole number from 0 to %llu\n",
                             static_cast<unsigned long long>(UINT64_MAX));
                return 2;
            }
        } else if (a == "--script") {
            if (!(v = next())) return usage();
            scriptPath = v;
        } else if (a == "--assets") {
            if (!(v = next())) return usage();
            assets = v;
        } else if (a == "--data-dir") {
            if (!(v = next())) return usage();
            dataDir = v;
        } else if (a == "--start") {
            // Test aid: after launch, go straight to this screen.
            if (!(v = next())) return usage();
            startScreen = v;
            // Checked while parsing, since the screen is not created until after launch: a
            // mistyped class ends the run before anything has started.
            if (!isScreenRegistered(startScreen)) {
                std::fprintf(stderr, "playroom: no screen class %s in this build\n", v);
                return 2;
            }
        } else if (a == "--set") {
            // Test aid: NAME=VALUE for a shared game-state variable, applied before --start.
            std::string nv;
            int value = 0;
            // The order matters: the '=' must be found before the text is cut at it. "sublevel=3"
            // gives the name "sublevel" and the value 3. This call passes true as its last
            // argument; the pair is kept and passed again with false after launch.
            if (!(v = next()) || (nv = v).find('=') == std::string::npos ||
                !parseWhole(nv.substr(nv.find('=') + 1), INT_MIN, INT_MAX, value) ||
                !setGameStateVariable(nv.substr(0, nv.find('=')), value, true)) {
                std::fprintf(stderr, "playroom: --set wants NAME=VALUE of a shared variable, VALUE a whole number "
                                     "from %d to %d\n", INT_MIN, INT_MAX);
                return 2;
            }
            sets.emplace_back(nv.substr(0, nv.find('=')), value);
        } else if (a == "--monkey") {
            // The random player: this many events after the script.
            if (!(v = next()) || !parseWhole(v, 1LL, 1000000000LL, monkeyEvents)) {
                std::fprintf(stderr, "playroom: --monkey wants a number of events from 1 to 10^9\n");
                return 2;
            }
        } else if (a == "--monkey-verbose") {
            monkeyVerbose = true;
        } else if (a == "--pictures") {
            // Test aid: draw from this picture set whatever the window's size.
            std::string set = (v = next()) ? v : "";
            if (set != "1x" && set != "2x") {
                std::fprintf(stderr, "playroom: --pictures wants 1x or 2x\n");
                return 2;
            }
            GLView::fixPictureScale(set == "2x" ? 2 : 1);
        } else if (a == "--decode-sounds") {
            decodeSounds = true;
        } else if (a == "--host-lacks") {
            if (!(v = next())) return usage();
            std::stringstream ss(v);
            // Empty pieces are dropped, so "a,,b" and "a,b," both name the two methods a and b.
            // Giving the option twice adds to the set.
            for (std::string m; std::getline(ss, m, ',');)
                if (!m.empty()) host.lacks.insert(m);
        } else {
            std::fprintf(stderr, "playroom: unknown option %s\n", a.c_str());
            return usage();
        }
    }

    if (assets.empty()) {
        // Beside the binary (a build tree), then the installed share folder, then the build's own.
        std::string bin = exeDir(argv[0]);
        // This first candidate stays in the variable when no other one is taken, so that the error
        // message has a path to show.
        assets = bin + "/../assets";
        if (!isDirectory(assets) && isDirectory(bin + "/../share/playroom/assets")) assets = bin + "/../share/playroom/assets";
#ifdef PLAYROOM_DEFAULT_ASSETS
        if (!isDirectory(assets)) assets = PLAYROOM_DEFAULT_ASSETS;
#endif
    }
    if (!isDirectory(assets)) {
        std::fprintf(stderr, "playroom: asset directory not found: %s (build the assets or pass --assets DIR)\n",
                     assets.c_str());
        return 1;
    }

    std::string scriptText;
    if (scriptPath == "-") {
        if (!FileUtils::readStream(stdin, FileKind::Script, scriptText)) {
            std::fprintf(stderr, "playroom: the script on standard input is too long (more than %zu bytes)\n",
                         FileUtils::maxBytes(FileKind::Script));
            return 2;
        }
    } else if (!scriptPath.empty()) {
        std::string why;
        auto bytes = FileUtils::readFile(scriptPath, FileKind::Script, &why);
        if (!bytes) {
            std::fprintf(stderr, "playroom: cannot read script %s: %s\n", scriptPath.c_str(), why.c_str());
            return 2;
        }
        scriptText.assign(bytes->begin(), bytes->end());
    }
    // Without --script the text is empty and the run is just the launch, plus the monkey if asked
    // for. The whole script is parsed here, so a mistake in its last line is reported before the
    // first one is played.
    ParseResult script = parseScript(scriptText);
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

    // A data directory made for this run goes with it: runs are many (every
    // test), and each would leave a folder behind.
    struct TemporaryDir {
        // Filled only for a directory made below. Empty means the caller named the directory, and
        // the destructor then leaves it alone. Removal happens when run() returns, by which time
        // the background work has been waited for.
        std::string path;
        ~TemporaryDir() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    } temporary;
    if (dataDir.empty()) {
        // mkdtemp() writes the chosen name over the X characters, so this has to be a modifiable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/playroom-data-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::fprintf(stderr, "playroom: cannot make a temporary data directory\n");
            return 1;
        }
        dataDir = temporary.path = tmpl;
    } else if (!isDirectory(dataDir)) {
        std::fprintf(stderr, "playroom: data directory not found: %s\n", dataDir.c_str());
        return 1;
    }

    // Directories and seed are set ahead of the launch, so that whatever it reads, writes or draws
    // at random already depends on them.
    FileUtils::setAssetDir(assets);
    FileUtils::setWritableDir(dataDir);
    Random::seed(seed);
    // setvbuf() has to come before the first output to the stream. With 64 KiB of full buffering
    // the trace reaches its reader late, hence the explicit flushes before messages on stderr and
    // at the end.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    std::unique_ptr<Monkey> monkey;
    // Created before launch and not just before it plays: scenes started and assets reported
    // broken during launch and script reach it too. The sink borrows the pointer and prints
    // nothing itself.
    if (monkeyEvents > 0) {
        monkey = std::make_unique<Monkey>(seed, monkeyVerbose);
        setTraceSink([m = monkey.get()](double t, const std::string& kind, const std::string& details) {
            m->onTrace(t, kind, details);
        });
    } else {
        setTraceSink([](double t, const std::string& kind, const std::string& details) {
            std::printf("%.3f %s %s\n", t, kind.c_str(), details.c_str());
        });
    }
    DecodingSilence silence;
    // The monkey wants sounds checked even without --decode-sounds. The backend is borrowed from
    // this stack frame and is taken out again before run() returns.
    if ((decodeSounds || monkey) && soundDecodeCheck()) Audio::setBackend(&silence);
    setHost(&host);
    // The sizes are captured by value because the factory is stored and called later, when the app
    // makes its view.
    GLView::setFactory([width, height](const std::string& name) {
        return new GLView(name, {static_cast<float>(width), static_cast<float>(height)});
    });
    // A GPU backend may offer an offscreen renderer; otherwise screenshots are drawn on the CPU.
    Renderer* renderer = rendererFactory() ? rendererFactory()(width, height) : nullptr;
    // Whichever of the two made it, run() owns the renderer from here and deletes it at the end.
    if (!renderer) renderer = new SoftwareRenderer(width, height);
    Director::getInstance()->setRenderer(renderer);

    AppDelegate* app = nativeMain();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    // Set after launch, so that launch code cannot overwrite them, and before the start screen is
    // created, so that the screen is built from them.
    for (auto& [name, value] : sets) setGameStateVariable(name, value, false);
    if (!startScreen.empty()) Director::getInstance()->replaceScene(createScreenScene(startScreen));

    // A failed screenshot does not stop the script. The code of the last one that failed stays
    // here, and anything but 0 keeps the monkey from starting.
    int status = 0;
    for (const Command& c : script.commands) {
        switch (c.kind) {
            case Command::Kind::Wait: {
                // Rounded to the nearest frame: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes one,
                // 0.005 s is 0.3 and becomes none.
                long long frames = std::llround(c.seconds * 60.0);
                for (long long k = 0; k < frames; ++k) frame();
                break;
            }
            case Command::Kind::Touch: {
                auto phase = c.phase == Command::Phase::Down   ? EventDispatcher::TouchPhase::Began
                             : c.phase == Command::Phase::Move ? EventDispatcher::TouchPhase::Moved
                                                               : EventDispatcher::TouchPhase::Ended;
                // No frame passes here: the script's own waits decide how long a finger stays
                // down.
                touch(phase, c.finger, c.x1, c.y1);
                break;
            }
            case Command::Kind::Tap:
                touch(EventDispatcher::TouchPhase::Began, 0, c.x1, c.y1);
                // One frame between down and up, so that the game runs once with the finger held.
                frame();
                touch(EventDispatcher::TouchPhase::Ended, 0, c.x1, c.y1);
                break;
            case Command::Kind::Drag:
                touch(EventDispatcher::TouchPhase::Began, 0, c.x1, c.y1);
                // The last step has t = 1, so the finger is already at the end point when it
                // lifts. From x 100 to 200 in four steps it moves to 125, 150, 175 and 200, with a
                // frame before each.
                for (int k = 1; k <= c.steps; ++k) {
                    frame();
                    float t = static_cast<float>(k) / static_cast<float>(c.steps);
                    touch(EventDispatcher::TouchPhase::Moved, 0, c.x1 + (c.x2 - c.x1) * t, c.y1 + (c.y2 - c.y1) * t);
                }
                frame();
                touch(EventDispatcher::TouchPhase::Ended, 0, c.x2, c.y2);
                break;
            case Command::Kind::Key: {
                KeyCode k = c.backKey ? KeyCode::Back : KeyCode::Other;
                EventDispatcher::get().dispatchKey(k, true);
                EventDispatcher::get().dispatchKey(k, false);
                // Keys do not pass through touch(), so the work they start is waited for here, for
                // the same reason.
                BackgroundWork::finishAll();
                break;
            }
            case Command::Kind::Background:
                app->applicationDidEnterBackground();
                BackgroundWork::finishAll();
                break;
            case Command::Kind::Foreground: app->applicationWillEnterForeground(); break;
            case Command::Kind::State: trace("state", describeGameState()); break;
            case Command::Kind::Dump: dumpScene(); break;
            case Command::Kind::Screenshot: {
                // This text is what gets printed if the renderer fails without giving a reason of
                // its own.
                std::string err = "this build has no offscreen renderer", why;
                if (!renderer || !renderer->screenshot(c.file, err)) {
                    // Pushes the buffered trace out first, so that the message comes after it when
                    // both streams go to one place.
                    std::fflush(stdout);
                    // Something put a link or device there while the script ran.
                    bool refused = !FileUtils::checkOutputPath(c.file, why);
                    std::fprintf(stderr, "line %d: screenshot %s: %s\n", c.line, refused ? "refused" : "failed",
                                 refused ? why.c_str() : err.c_str());
                    status = refused ? 2 : 1;
                }
                break;
            }
        }
    }
    if (monkey && status == 0) {
        Monkey::Hooks hooks;
        hooks.frame = frame;
        hooks.touch = [](EventDispatcher::TouchPhase phase, int finger, float x, float y) { touch(phase, finger, x, y); };
        hooks.app = app;
        status = monkey->run(monkeyEvents, hooks);
    }
    std::fflush(stdout);
    // The backend and the renderer are withdrawn while both still exist: the first is a local of
    // this function and the second is deleted below, once the director has let go of it and been
    // reset.
    Audio::setBackend(nullptr);
    Director::getInstance()->setRenderer(nullptr);
    Director::getInstance()->reset();
    // What leaving the last screen wrote (a painting) is on the disk before the process ends.
    BackgroundWork::finishAll();
    delete renderer;
    return status;
}

}  // namespace playroom::headless
