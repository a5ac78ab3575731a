// The game window: SDL2 with a GL ES 2.0 context, the frame loop at 60 Hz
// and full screen on F11. Its close button asks the game (the game's own
// leave question); the loop ends when asked to quit.
#pragma once

#include <functional>
#include <string>

#include "engine/Application.h"
#include "platform/desktop/Present.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Renderer;
}

namespace playroom::desktop {

// A window's frame (title bar and borders) in screen units.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};
// What the frame is taken to be until the window manager tells: a title bar
// and thin borders, as most desktops draw them.
inline constexpr WindowFrame kFrameGuess{40, 4, 4, 4};
// The window's own size below which it is not made.
inline constexpr int kMinWindowW = 320, kMinWindowH = 240;

// The largest window with the display's proportions (displayW x displayH)
// that fits, frame and all, in the usable area (the display without its
// panels); never smaller than the minimum. So full screen later keeps the
// picture's proportions.
void fitToDisplay(int displayW, int displayH, int usableW, int usableH, const WindowFrame& frame, int& w, int& h);

// Mesa's software rasteriser starts a thread per core and wakes all of them
// for every frame it draws. The game's frames are mostly a small changed
// part, which a few threads draw with less work in all: the thread count for
// `cores` ("": its own choice, on machines with few cores).
inline constexpr int kSoftwareRasterThreads = 4;
std::string softwareRasterThreads(int cores);

// An environment variable holding `value` while this lives, unless the user
// has set it: the user's own value stands, and what the game starts later
// sees the environment as it was.
class EnvironmentDefault {
public:
    EnvironmentDefault(const char* name, const std::string& value);
    ~EnvironmentDefault() { end(); }
    EnvironmentDefault(const EnvironmentDefault&) = delete;
    EnvironmentDefault& operator=(const EnvironmentDefault&) = delete;
    void end();

private:
    const char* name_;
    bool ours_ = false;
};

class Window {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // The longest the loop sleeps while nothing moves.
    static constexpr double kMaxIdleSeconds = 1.0;

    Window() = default;
    ~Window() { close(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window titled "Playroom" with a GL ES 2 context of the asked
    // bit depths (less if the display cannot); false with the reason. A size
    // of 0 x 0 is the largest of the display's shape that fits it (fitToDisplay).
    bool open(int width, int height, bool fullscreen, const engine::GLContextAttrs& attrs, const std::string& shareDir,
              std::string& error);
    void close();

    // The renderer drawing into this window's context, owned by the caller;
    // null with the reason if it cannot draw.
    engine::Renderer* createRenderer(std::string& error);

    // Runs until the window closes: events, then step(dt), then the frame is shown.
    // Events the loop has no use for go to `other`.
    void runLoop(const std::function<void(double dt)>& step, const std::function<void()>& afterShow,
                 const std::function<void(const SDL_Event&)>& other, engine::Application& app);
    // What the close button does (the leave question); without one it quits.
    void setCloseHandler(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    // Ends the loop after the current frame.
    void requestQuit() { quit_ = true; }

    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    const std::string& glDescription() const { return glInfo_; }
    bool isFullscreen() const;

private:
    void toggleFullscreen();
    void updateSizes();
    void present();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlVideo_ = false;
    bool quit_ = false;
    std::function<void()> onClose_;
    bool vsync_ = false;
    int windowW_ = 0, windowH_ = 0, pixelW_ = 0, pixelH_ = 0;
    std::string glInfo_;
    engine::Renderer* renderer_ = nullptr;
    Presenter presenter_;
    const engine::Damage* damage_ = nullptr;  // what the renderer's last frame changed
    bool presentAll_ = true;                  // the window was uncovered or resized
    std::function<void(int, int)> resizeRenderer_;
};

}  // namespace playroom::desktop
