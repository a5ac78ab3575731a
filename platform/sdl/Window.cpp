#include "platform/sdl/Window.h"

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
#include <cstring>
#include <thread>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "platform/sdl/InputRouter.h"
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
    auto data = engine::FileUtils::readFile(shareDir + "/playroom.png");
    if (!data) return;
    int iw = 0, ih = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(data->data(), static_cast<int>(data->size()), &iw, &ih, &n, 4);
    if (!px) return;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px, iw, ih, 32, iw * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(w, s);
        SDL_FreeSurface(s);
    }
    stbi_image_free(px);
}

}  // namespace

bool Window::open(int width, int height, bool fullscreen, const engine::GLContextAttrs& attrs,
                  const std::string& shareDir, std::string& error) {
    // Touches must not arrive a second time as mouse clicks, nor clicks as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Playroom");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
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
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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
        window_ = SDL_CreateWindow("Playroom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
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
    if (!window_) return false;
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    SDL_SetWindowMinimumSize(window_, 320, 240);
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
        engine::log("desktop: cannot change full screen: %s", SDL_GetError());
}

bool Window::askToLeave() {
    // No is the default for both Return and Escape: a child mashing keys stays in the game.
    const SDL_MessageBoxButtonData buttons[] = {
        {0, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    // The game's own colours (cream, navy, sun yellow) where the platform draws the box itself.
    const SDL_MessageBoxColorScheme colours{{
        {0xFF, 0xF6, 0xE0},  // background
        {0x2B, 0x2D, 0x42},  // text
        {0x2B, 0x2D, 0x42},  // button border
        {0xFF, 0xD2, 0x3F},  // button background
        {0xFF, 0x9F, 0x1C},  // button selected
    }};
    SDL_MessageBoxData box{};
    box.colorScheme = &colours;
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = "Playroom";
    box.message = "Leave Playroom?";
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        engine::log("desktop: cannot ask whether to leave: %s", SDL_GetError());
        return false;
    }
    engine::log("desktop: leave? %s", chosen == 1 ? "yes" : "no");
    return chosen == 1;
}

void Window::present() {
    if (damage_) presenter_.present(*damage_, presentAll_);
    else SDL_GL_SwapWindow(window_);
    presentAll_ = false;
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
    bool quit = false;
    while (!quit) {
        bool redraw = false;
        auto onEvent = [&](const SDL_Event& e) {
            switch (input.handle(e)) {
                case InputRouter::Request::Quit: quit = true; break;
                case InputRouter::Request::ToggleFullscreen: toggleFullscreen(); break;
                case InputRouter::Request::Resized: {
                    updateSizes();
                    input.setSizes(windowW_, windowH_, pixelW_, pixelH_);
                    // The exact-fit stretch follows the window.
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
                    if (other) other(e);
                    break;
            }
        };
        SDL_Event e;
        // In the background nothing animates: sleep until something happens.
        if (input.inBackground() && SDL_WaitEventTimeout(&e, 100)) onEvent(e);
        while (SDL_PollEvent(&e)) onEvent(e);
        if (quit) break;

        if (leaveQuestion_) {
            leaveQuestion_ = false;
            if (askToLeave()) break;
            last = Clock::now();  // the dialog's time is not game time
            next = last + frame;
            continue;
        }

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
        if (animating && renderer_ && renderer_->lastFrameDrawn()) {
            present();
            presented = true;
            afterShow();
        } else if (!animating && redraw && renderer_) {
            // Paused in the background but uncovered: show the frozen frame again.
            renderer_->drawFrame();
            present();
        }

        // How long the game has nothing to do but wait for input.
        double quiet = animating ? director->secondsToNextFrameWork() : 0;
        if (input.inBackground()) {
            next = Clock::now() + frame;
        } else if (quiet > kFrameSeconds * 1.5) {
            // Nothing moves: sleep until an event comes or the next timer is
            // due (at most a second, for the host's housekeeping). Steps stay
            // a frame apart however fast input comes.
            auto after = now + frame;
            if (Clock::now() < after) std::this_thread::sleep_until(after);
            double planned = std::min(quiet, kMaxIdleSeconds);
            double left = planned - std::chrono::duration<double>(Clock::now() - now).count();
            int ms = static_cast<int>(std::ceil(std::max(0.0, left) * 1000.0));
            if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) onEvent(e);
            idleFor = planned;
            next = Clock::now() + frame;
        } else if (swapPaces && presented) {
            // The swap waited for the display; only guard against a driver
            // that says vsync and does not wait.
            auto earliest = now + frame - std::chrono::milliseconds(3);
            if (Clock::now() < earliest) std::this_thread::sleep_until(earliest);
            next = Clock::now() + frame;
        } else {
            if (next > Clock::now()) std::this_thread::sleep_until(next);
            next += frame;
            if (next + frame * 3 < Clock::now()) next = Clock::now() + frame;  // fell behind: start afresh
        }
    }
}

}  // namespace playroom::desktop
