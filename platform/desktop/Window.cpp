#include "platform/desktop/Window.h"

#include <SDL.h>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#endif
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "platform/desktop/InputRouter.h"
#ifdef PLAYROOM_HAVE_GL
#include "platform/gl/GlRenderer.h"
#endif

using Clock = std::chrono::steady_clock;

namespace playroom::desktop {

namespace {

// The one GL call the window makes itself (to describe the context).
using GetStringFn = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlVersion = 0x1F02, kGlRenderer = 0x1F01;

void setIcon(SDL_Window* w, const std::string& shareDir) {
    auto data = engine::FileUtils::readFile(shareDir + "/playroom.png", engine::FileKind::Picture);
    int iw = 0, ih = 0, n = 0;
    if (!data || !stbi_info_from_memory(data->data(), static_cast<int>(data->size()), &iw, &ih, &n) ||
        !engine::TextureCache::pictureFits(iw, ih))
        return;
    unsigned char* px = stbi_load_from_memory(data->data(), static_cast<int>(data->size()), &iw, &ih, &n, 4);
    if (!px) return;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px, iw, ih, 32, iw * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(w, s);
        SDL_FreeSurface(s);
    }
    stbi_image_free(px);
}

// The display's size, and its usable area's size and place; false if SDL cannot say.
bool displayArea(int& displayW, int& displayH, SDL_Rect& usable) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return false;
    displayW = mode.w;
    displayH = mode.h;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, mode.w, mode.h};
    return true;
}

// Where a window of the display's shape goes, with a frame of this size:
// in the middle of the usable area. False if SDL knows no display.
bool placeOnDisplay(const WindowFrame& frame, int& w, int& h, int& x, int& y) {
    int dw = 0, dh = 0;
    SDL_Rect usable{};
    if (!displayArea(dw, dh, usable)) return false;
    fitToDisplay(dw, dh, usable.w, usable.h, frame, w, h);
    x = usable.x + frame.left + std::max(0, usable.w - frame.left - frame.right - w) / 2;
    y = usable.y + frame.top + std::max(0, usable.h - frame.top - frame.bottom - h) / 2;
    engine::log("desktop: display %dx%d, usable %dx%d, window frame %d,%d,%d,%d: window %dx%d", dw, dh, usable.w,
                usable.h, frame.top, frame.left, frame.bottom, frame.right, w, h);
    return true;
}

}  // namespace

void fitToDisplay(int displayW, int displayH, int usableW, int usableH, const WindowFrame& frame, int& w, int& h) {
    if (displayW <= 0 || displayH <= 0) displayW = 4, displayH = 3;
    const long long dw = displayW, dh = displayH;
    const long long roomW = std::max(1, usableW - frame.left - frame.right);
    const long long roomH = std::max(1, usableH - frame.top - frame.bottom);
    long long fw = roomH * dw / dh, fh = roomH;
    if (fw > roomW) {
        fw = roomW;
        fh = roomW * dh / dw;
    }
    w = std::max(kMinWindowW, static_cast<int>(fw));
    h = std::max(kMinWindowH, static_cast<int>(fh));
}

std::string softwareRasterThreads(int cores) {
    return cores > kSoftwareRasterThreads ? std::to_string(kSoftwareRasterThreads) : std::string();
}

EnvironmentDefault::EnvironmentDefault(const char* name, const std::string& value) : name_(name) {
    if (value.empty() || std::getenv(name)) return;
    ours_ = setenv(name, value.c_str(), 1) == 0;
}

void EnvironmentDefault::end() {
    if (ours_) unsetenv(name_);
    ours_ = false;
}

bool Window::open(int width, int height, bool fullscreen, const engine::GLContextAttrs& attrs,
                  const std::string& shareDir, std::string& error) {
    // Touches must not arrive a second time as mouse clicks, nor clicks as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Playroom");
    // The close button asks first; only a signal or the session's end quits at once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The game reads no typed text, so the compose table that opening the
    // input method parses (about a tenth of the start on X11) is left empty
    // for it; what the game starts later gets the user's own again.
    EnvironmentDefault noCompose("XCOMPOSEFILE", "/dev/null");
    const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    noCompose.end();
    if (!videoUp) {
        error = SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    // SDL falls back to an invisible window when there is no display; a
    // game nobody can see is no use, unless that driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !(asked && *asked)) {
        error = "no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not usable)";
        return false;
    }

    // The asked-for depths first; then without destination alpha and with a
    // smaller depth buffer, which some X servers' visuals lack.
    struct Try {
        int alpha, depth, stencil;
    } tries[] = {{attrs.alpha, attrs.depth, attrs.stencil}, {0, attrs.depth, attrs.stencil}, {0, 16, attrs.stencil},
                 {0, 16, 0}};
    // Unsized: the display's shape, as large as fits with the frame most desktops draw.
    const bool fit = width <= 0 || height <= 0;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (fit && !placeOnDisplay(kFrameGuess, width, height, x, y)) width = 1024, height = 768;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Read once, when the driver starts with the first context (on 15 cores
    // four threads drew the title with 46 -> 35 % of a core and a stroke with
    // 80 -> 60 ms of CPU); other drivers ignore it.
    EnvironmentDefault rasterThreads("LP_NUM_THREADS", softwareRasterThreads(SDL_GetCPUCount()));
    for (const Try& t : tries) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, t.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, t.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, t.stencil);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("Playroom", x, y, width, height, flags);
        if (!window_) {
            error = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) break;
        error = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    rasterThreads.end();
    if (!window_) return false;
    if (fit) {
        // The window manager's own frame, where it has told (without one, or
        // before it tells, the guess stands: better a little small than cut off).
        SDL_PumpEvents();
        WindowFrame f;
        if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
            (f.top | f.left | f.bottom | f.right) != 0 &&
            (f.top != kFrameGuess.top || f.left != kFrameGuess.left || f.bottom != kFrameGuess.bottom ||
             f.right != kFrameGuess.right) &&
            placeOnDisplay(f, width, height, x, y)) {
            SDL_SetWindowSize(window_, width, height);
            SDL_SetWindowPosition(window_, x, y);
        }
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    SDL_SetWindowMinimumSize(window_, kMinWindowW, kMinWindowH);
    setIcon(window_, shareDir);
    updateSizes();
    presenter_.init(window_);

    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    auto str = [&](unsigned int name) {
        const unsigned char* s = getString ? getString(name) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    int a = 0, d = 0, s = 0;
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &d);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &s);
    const char* video = SDL_GetCurrentVideoDriver();
    glInfo_ = std::string(video ? video : "?") + ", " + str(kGlVersion) + " on " + str(kGlRenderer) + engine::format(", alpha %d depth %d stencil %d, vsync %s", a, d,
                                                                            s, vsync_ ? "on" : "off") + "; " + presenter_.description();
    return true;
}

void Window::close() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlVideo_ = false;
    }
}

engine::Renderer* Window::createRenderer(std::string& error) {
#ifdef PLAYROOM_HAVE_GL
    auto* gl = new playroom::gl::GlRenderer(pixelW_, pixelH_);
    if (!gl->ok()) {
        error = gl->error();
        delete gl;
        return nullptr;
    }
    resizeRenderer_ = [gl](int w, int h) { gl->setDrawableSize(w, h); };
    // The window shows a frame only when one was drawn: unchanged frames cost nothing.
    gl->setFrameSkipping(true);
    // Only the changed part is drawn and shown where the platform allows it.
    if (presenter_.mode() != Presenter::Mode::Swap) {
        gl->setDamageDrawing([this] { return presenter_.bufferAge(); });
        damage_ = &gl->lastDamage();
    }
    renderer_ = gl;
    return gl;
#else
    error = "this build has no GL renderer";
    return nullptr;
#endif
}

void Window::updateSizes() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
}

bool Window::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::toggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::logError("desktop: cannot change full screen: %s", SDL_GetError());
}

void Window::present() {
    if (damage_) presenter_.present(*damage_, presentAll_);
    else SDL_GL_SwapWindow(window_);
    presentAll_ = false;
    if (presenter_.wantsWholeFrame()) engine::Director::getInstance()->markDirty();
}

void Window::runLoop(const std::function<void(double dt)>& step, const std::function<void()>& afterShow,
                     const std::function<void(const SDL_Event&)>& other, engine::Application& app) {
    engine::Director* director = engine::Director::getInstance();
    InputRouter input(app);
    input.setSizes(windowW_, windowH_, pixelW_, pixelH_);

    // With vsync on a 60 Hz display the swap paces the loop; otherwise we
    // sleep to the next 1/60 s tick ourselves.
    SDL_DisplayMode mode{};
    bool swapPaces = vsync_ && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
                     mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    auto last = Clock::now();
    auto next = last + frame;
    double idleFor = -1;  // >= 0: the loop waited for input, planning to move on by this much
    bool quit = false, redraw = false;
    SDL_Event e;
    while (!quit && !quit_) {
        auto onEvent = [&](const SDL_Event& ev) {
            switch (input.handle(ev)) {
                case InputRouter::Request::Quit: quit = true; break;
                case InputRouter::Request::CloseAsked:
                    // Closed from a task bar while minimised: the question must be seen to be answered.
                    SDL_RestoreWindow(window_);
                    SDL_RaiseWindow(window_);
                    if (onClose_) onClose_();
                    else quit = true;
                    break;
                case InputRouter::Request::ToggleFullscreen: toggleFullscreen(); break;
                case InputRouter::Request::Resized: {
                    updateSizes();
                    engine::log("desktop: window resized to %dx%d pixels", pixelW_, pixelH_);
                    input.setSizes(windowW_, windowH_, pixelW_, pixelH_);
                    // The picture keeps its launch shape, scaled and centred in the new size.
                    if (engine::GLView* v = director->getOpenGLView())
                        v->setFrameSize({static_cast<float>(pixelW_), static_cast<float>(pixelH_)});
                    if (resizeRenderer_) resizeRenderer_(pixelW_, pixelH_);
                    director->markDirty();
                    presentAll_ = redraw = true;
                    break;
                }
                case InputRouter::Request::Redraw:
                    director->markDirty();
                    presentAll_ = redraw = true;
                    break;
                case InputRouter::Request::None:
                    if (other) other(ev);
                    break;
            }
        };
        // Waits until `until`, handling each event the moment it comes, so a
        // tap's sound is queued at once rather than at the next frame. With
        // `firstOnly` it returns after the first batch of events. True if any came.
        auto waitUntil = [&](Clock::time_point until, bool firstOnly) {
            bool any = false;
            while (!quit && !quit_) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
                if (left <= 0) {
                    // Under a millisecond to go: too short to wait on events for.
                    if (Clock::now() < until) std::this_thread::sleep_until(until);
                    break;
                }
                if (!SDL_WaitEventTimeout(&e, static_cast<int>(left))) continue;
                any = true;
                onEvent(e);
                while (SDL_PollEvent(&e)) onEvent(e);
                if (firstOnly) break;
            }
            return any;
        };
        // In the background nothing animates: sleep until something happens.
        if (input.inBackground() && SDL_WaitEventTimeout(&e, 100)) onEvent(e);
        while (SDL_PollEvent(&e)) onEvent(e);
        if (quit || quit_) break;

        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (idleFor >= 0) {
            // After a wait with nothing to do the game moves on by the time
            // waited, up to the moment its next timer was due, so that timer
            // fires in this frame; a longer stall does not fast-forward it.
            dt = std::min(dt, idleFor);
            idleFor = -1;
        } else {
            // A stall (a dragged window, a slow disk) must not fast-forward the game.
            dt = std::clamp(dt, 0.0, 0.1);
        }
        bool animating = director->isAnimating();
        step(dt);
        // An unchanged frame was not drawn: the window still shows it.
        bool presented = false;
        if (animating && renderer_ && !director->lastFramePaced() && renderer_->lastFrameDrawn()) {
            present();
            presented = true;
            afterShow();
        } else if (!animating && redraw && renderer_) {
            // Paused in the background but uncovered: show the frozen frame again.
            renderer_->drawFrame();
            present();
        }
        redraw = false;

        // How long the game has nothing to do but wait for input.
        double quiet = animating && !presenter_.wantsWholeFrame() ? director->secondsToNextFrameWork() : 0;
        if (input.inBackground()) {
            next = Clock::now() + frame;
        } else if (quiet > kFrameSeconds * 1.5) {
            // Nothing moves: sleep until an event comes or the next timer is
            // due (at most a second, for the host's housekeeping). Steps stay
            // a frame apart however fast input comes.
            double planned = std::min(quiet, kMaxIdleSeconds);
            bool came = waitUntil(now + frame, false);
            auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(planned));
            if (!came) waitUntil(due, true);
            idleFor = planned;
            next = Clock::now() + frame;
        } else if (swapPaces && presented) {
            // The swap waited for the display; only guard against a driver
            // that says vsync and does not wait.
            waitUntil(now + frame - std::chrono::milliseconds(3), false);
            next = Clock::now() + frame;
        } else {
            waitUntil(next, false);
            next += frame;
            if (next + frame * 3 < Clock::now()) next = Clock::now() + frame;  // fell behind: start afresh
        }
    }
}

}  // namespace playroom::desktop
