// The game window: SDL2 with a GL ES 2.0 context, the frame loop at 60 Hz,
// full screen on F11 and the leave-the-game question.
#pragma once

#include <functional>
#include <string>

#include "engine/Application.h"
#include "platform/sdl/Present.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Renderer;
}

namespace playroom::desktop {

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
    // bit depths (less if the display cannot); false with the reason.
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
    // The exit confirmation, shown between two frames (the caller goes on at once).
    void requestLeaveQuestion() { leaveQuestion_ = true; }

    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    const std::string& glDescription() const { return glInfo_; }
    bool isFullscreen() const;

private:
    bool askToLeave();
    void toggleFullscreen();
    void updateSizes();
    void present();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlVideo_ = false;
    bool leaveQuestion_ = false;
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
