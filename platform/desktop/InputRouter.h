// Turns SDL events into what the game hears: the left mouse button is
// finger 0, every touch-screen finger a finger of its own, Escape and the
// Android back key the back key; a hidden or unfocused window runs the
// background hook, a window that comes back the foreground hook.
#pragma once

#include <SDL_events.h>

#include <map>
#include <set>

#include "engine/Application.h"
#include "engine/Types.h"

namespace playroom::desktop {

class InputRouter {
public:
    // Quit: the system asks (a signal, the session ending); CloseAsked: the window's close button.
    enum class Request { None, Quit, CloseAsked, ToggleFullscreen, Resized, Redraw };

    explicit InputRouter(engine::Application& app) : app_(app) {}

    // The window's size in screen units and its drawable size in pixels (touch coordinates are pixels).
    void setSizes(int windowW, int windowH, int pixelW, int pixelH);
    Request handle(const SDL_Event& e);

    bool inBackground() const { return background_; }
    int fingersDown() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

private:
    void updateLifecycle();
    void cancelTouches();

    engine::Application& app_;
    float scaleX_ = 1, scaleY_ = 1;
    int pixelW_ = 1024, pixelH_ = 768;
    struct Finger {
        int id;             // the engine's finger number: 0 the mouse, touch fingers from 1
        engine::Vec2 last;  // where it was last seen, in pixels
    };
    bool mouseDown_ = false;
    engine::Vec2 mouseLast_;
    std::map<SDL_FingerID, Finger> fingers_;
    std::set<SDL_Keycode> keysDown_;       // pressed while we were listening
    bool focused_ = true, minimized_ = false, hidden_ = false, background_ = false;
};

}  // namespace playroom::desktop
