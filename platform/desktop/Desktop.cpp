#include "platform/desktop/Desktop.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/AppDelegate.h"
#include "app/LeaveQuestion.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Prefetch.h"
#include "engine/RenderTarget.h"
#include "engine/Renderer.h"
#include "platform/common/Launch.h"
#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/LogFile.h"
#include "platform/desktop/Paths.h"
#include "platform/desktop/Sound.h"
#include "platform/desktop/Spawn.h"
#include "platform/desktop/Window.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace playroom::desktop {

namespace {

const char* const kUsage =
    "usage: playroom [--assets DIR] [--data-dir DIR] [--size WxH] [--fullscreen] [--seed N] [--verbose]\n"
    "       playroom --about | --help | --version\n"
    "       playroom --headless ...   (see playroom --help)\n";

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct SdlLogTarget {
    LogFile* file;
    bool verbose;
};

std::string startStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "started %Y-%m-%d %H:%M:%S", &tm);
    return stamp;
}

// The about page opened with the desktop's default application, and nothing else.
int openAboutPage(const std::string& page) {
    if (!isFile(page)) {
        std::fprintf(stderr, "playroom: the page for parents is missing: %s\n", page.c_str());
        return 1;
    }
    Launcher launcher;
    std::string error;
    if (!launcher.start({"xdg-open", page}, error)) {
        std::fprintf(stderr, "playroom: cannot open %s: %s\n", page.c_str(), error.c_str());
        return 1;
    }
    if (launcher.waitAll() != 0) {
        std::fprintf(stderr, "playroom: xdg-open could not show %s\n", page.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

const char* usageText() { return kUsage; }

bool verboseFromEnvironment(const char* value) { return value && *value && std::strcmp(value, "0") != 0; }

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " wants a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--assets") {
            if (!value(out.assets)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            if (!parseSize(v, 64, RenderTarget::kMaxSide, w, h)) {
                error = "--size wants WxH, each from 64 to " + std::to_string(RenderTarget::kMaxSide) +
                        ", for example 1024x768";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else if (a == "--about") {
            out.about = true;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint64_t seed = 0;
            if (!parseWhole(v, seed)) {
                error = "--seed wants a whole number from 0 to " + std::to_string(UINT64_MAX);
                return false;
            }
            out.seed = seed;
            out.haveSeed = true;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

int run(int argc, char** argv) {
    const auto t0 = Clock::now();
#ifdef __GLIBC__
    // Pictures and their decoding buffers are megabytes each and short-lived
    // while a screen loads: they come from the system and go back to it when
    // freed, instead of staying in the heap once glibc has raised its
    // threshold after the first such free (about 9 MB of the peak).
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    Options opt;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::fprintf(stderr, "playroom: %s\n%s", error.c_str(), kUsage);
        return 2;
    }

    const std::string exe = executableDir();
    if (opt.about) return openAboutPage(shareDir(exe) + "/about.html");
    opt.verbose = opt.verbose || verboseFromEnvironment(std::getenv("PLAYROOM_VERBOSE"));
#ifdef PLAYROOM_DESKTOP_DEFAULT_ASSETS
    const std::string buildAssets = PLAYROOM_DESKTOP_DEFAULT_ASSETS;
#else
    const std::string buildAssets;
#endif
    std::string assets = findAssetDir(opt.assets, exe, buildAssets);
    if (assets.empty()) {
        std::fprintf(stderr, "playroom: asset directory not found%s%s (pass --assets DIR)\n",
                     opt.assets.empty() ? "" : ": ", opt.assets.c_str());
        return 1;
    }
    // Only the snapshot and the kept paintings need the data directory: one
    // that cannot be made or written costs them their place, not the game.
    std::string dataDir = absolutePath(opt.dataDir.empty() ? defaultDataDir(processEnv()) : opt.dataDir);
    std::string dataProblem;
    if (!usableDirectory(dataDir, dataProblem)) {
        std::string session = sessionDirectory();
        dataProblem = "desktop: cannot use the data directory " + dataProblem +
                      (session.empty() ? "; drawings cannot be saved"
                                       : "; paintings are kept only until the game closes, in " + session);
        if (!session.empty()) dataDir = session;
    }
    struct StopPrefetch {
        ~StopPrefetch() { stopPrefetching(); }
    } stopPrefetch;

    // The log is the trace, line for line as the headless runner prints it,
    // kept in a file; the terminal shows it only when asked, and faults always.
    LogFile logFile;
    if (!logFile.open(defaultStateDir(processEnv()), error))
        std::fprintf(stderr, "playroom: cannot write the log: %s\n", error.c_str());
    logFile.write(format("# Playroom %s, %s", PLAYROOM_VERSION, startStamp().c_str()));
    const bool verbose = opt.verbose;
    setErrorSink([verbose](const std::string& line) {
        if (!verbose) std::fprintf(stderr, "playroom: %s\n", line.c_str());
    });
    // SDL's own messages (from any of its threads) belong in the log, not on the terminal.
    SdlLogTarget sdlLog{&logFile, verbose};
    SDL_LogOutputFunction sdlDefaultLog = nullptr;
    void* sdlDefaultLogData = nullptr;
    SDL_LogGetOutputFunction(&sdlDefaultLog, &sdlDefaultLogData);
    SDL_LogSetOutputFunction(
        [](void* to, int, SDL_LogPriority, const char* message) {
            auto* target = static_cast<SdlLogTarget*>(to);
            target->file->write(std::string("sdl ") + message);
            if (target->verbose) std::fprintf(stderr, "sdl %s\n", message);
        },
        &sdlLog);
    // The sinks see the log file, which ends with this function, on every way out.
    struct SinksReset {
        SDL_LogOutputFunction sdl;
        void* sdlData;
        ~SinksReset() {
            SDL_LogSetOutputFunction(sdl, sdlData);
            setErrorSink(nullptr);
            setTraceSink(nullptr);
        }
    } sinksReset{sdlDefaultLog, sdlDefaultLogData};

    Window window;
    SoundCache sounds;
    AudioDevice audio;
    HostSetup hs;
    hs.writableDir = dataDir;
    hs.picturesDir = picturesDir(processEnv());
    hs.aboutPage = shareDir(exe) + "/about.html";
    // The back key on the title and the window's close button ask the same question, in the game.
    auto askToLeave = [&window] { playroom::askToLeave([&window] { window.requestQuit(); }); };
    hs.askToLeave = askToLeave;
    window.setCloseHandler(askToLeave);
    DesktopHost host(std::move(hs));
    std::unique_ptr<Renderer> renderer;

    common::LaunchParts parts;
    parts.assetDir = assets;
    parts.dataDir = dataDir;
    // The loading card is decoded while the window and GL start.
    parts.filesKnown = [] { prefetchPictures({kLoadingBackground, kLoadingRays, kLoadingTitle}); };
    parts.seed = opt.haveSeed ? opt.seed
                              : (static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                    static_cast<uint64_t>(Clock::now().time_since_epoch().count());
    parts.trace = [&logFile, verbose](double t, const std::string& kind, const std::string& details) {
        std::string line = common::traceLine(t, kind, details);
        logFile.write(line);
        if (verbose) std::fprintf(stderr, "%s\n", line.c_str());
    };
    parts.openDisplay = [&](const GLContextAttrs& attrs, common::ViewSize& view) {
        if (!dataProblem.empty()) logText(dataProblem);
        if (!window.open(opt.width, opt.height, opt.fullscreen, attrs, shareDir(exe), error)) {
            std::fprintf(stderr, "playroom: cannot open the game window: %s\n", error.c_str());
            return false;
        }
        log("desktop: window %dx%d pixels, %s", window.pixelWidth(), window.pixelHeight(),
            window.glDescription().c_str());
        view = {window.pixelWidth(), window.pixelHeight()};
        return true;
    };
    parts.audio = [&]() -> AudioBackend* {
        // Measurement scripts read when each sound reached the driver.
        if (const char* onsets = std::getenv("PLAYROOM_AUDIO_ONSETS")) audio.recordOnsets(onsets);
        if (!audio.open(sounds, error)) {
            logError("desktop: no audio device, the game runs silently (%s)", error.c_str());
            return nullptr;
        }
        log("desktop: audio %s, %d Hz, %d frames a buffer (%.1f ms)", audio.driver().c_str(), audio.rate(),
            audio.bufferFrames(), audio.bufferMilliseconds());
        sounds.preloadAsync(listMp3Files(assets));
        return audio.mixer();
    };
    parts.host = &host;
    parts.renderer = [&](common::ViewSize) {
        renderer.reset(window.createRenderer(error));
        if (!renderer) std::fprintf(stderr, "playroom: cannot draw in the game window: %s\n", error.c_str());
        return renderer.get();
    };
    parts.paceAmbientMotion = true;
    AppDelegate* app = common::launch(parts);
    if (!app) return 1;
    Director* director = Director::getInstance();

    bool firstFrame = true, preloadReported = !audio.mixer();
    window.runLoop(
        [&](double dt) {
            director->mainLoop(static_cast<float>(dt));
            host.launcher().reap();
            if (!preloadReported && sounds.preloadDone()) {
                preloadReported = true;
                log("desktop: %zu sounds decoded and cached (%.1f MB) %.0f ms after start", sounds.size(),
                    static_cast<double>(sounds.bytes()) / (1024.0 * 1024.0), msSince(t0));
            }
        },
        [&] {
            if (firstFrame) {
                firstFrame = false;
                log("desktop: first frame %.0f ms after start", msSince(t0));
            }
        },
        [&](const SDL_Event& e) {
            // Headphones pulled out, a USB speaker gone: try the default output again.
            if (e.type != SDL_AUDIODEVICEREMOVED || e.adevice.iscapture || e.adevice.which != audio.id() ||
                audio.id() == 0)
                return;
            Audio::setBackend(nullptr);
            std::string why;
            if (audio.open(sounds, why)) {
                Audio::setBackend(audio.mixer());
                log("desktop: the audio device went away; now playing on %s", audio.driver().c_str());
            } else {
                logError("desktop: the audio device went away; the game goes on silently (%s)", why.c_str());
            }
        },
        *app);

    const double ran = msSince(t0) / 1000.0;
    log("desktop: %llu frames in %.1f s", director->getFrameCount(), ran);

    // Silence first, then the scenes, then the window. A save still being
    // written reaches the host, and its copy the pictures folder, while there is a host.
    common::ShutdownParts shutdown;
    shutdown.silenced = [&audio] { audio.close(); };
    common::shutdown(shutdown);
    renderer.reset();
    window.close();
    return 0;
}

}  // namespace playroom::desktop
