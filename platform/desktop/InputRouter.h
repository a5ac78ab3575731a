// Turns SDL events into what the game hears, through the shared finger
// table: the left mouse button, touch-screen fingers, Escape and the Android
// back key as the back key; a hidden, minimised or unfocused window is away.
// F11 and the window's own requests are answered here.
#pragma once

#include <SDL_events.h>

#include "engine/Application.h"
#include "platform/common/Fingers.h"

namespace playroom::desktop {

class InputRouter {
public:
    // Quit: the system asks (a signal, the session ending); CloseAsked: the window's close button.
    enum class Request { None, Quit, CloseAsked, ToggleFullscreen, Resized, Redraw };

    explicit InputRouter(engine::Application& app) : fingers_(app) {}

    // The window's size in screen units and its drawable size in pixels (touch coordinates are pixels).
    void setSizes(int windowW, int windowH, int pixelW, int pixelH);
    Request handle(const SDL_Event& e);

    bool inBackground() const { return fingers_.inBackground(); }
    int fingersDown() const { return fingers_.fingersDown(); }

private:
    // Why the window is away (the app going to the background counts as hidden).
    enum Away : unsigned { Unfocused = 1u, Minimized = 2u, Hidden = 4u };

    engine::Vec2 mousePixels(int x, int y) const { return {x * scaleX_, y * scaleY_}; }
    engine::Vec2 touchPixels(float x, float y) const { return {x * pixelW_, y * pixelH_}; }

    common::Fingers fingers_;
    float scaleX_ = 1, scaleY_ = 1;
    int pixelW_ = 1024, pixelH_ = 768;
};

}  // namespace playroom::desktop
