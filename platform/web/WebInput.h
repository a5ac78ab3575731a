// What the game hears from the browser: the primary mouse button is finger
// 0, every touch point a finger of its own; Escape and the browser's back
// gesture are the back key. A hidden page (or one turned to portrait, where
// the game cannot be seen as it is laid out, or one covered by a page of
// ours, or left through the leave question) runs the background hook, and
// the page coming back the foreground hook.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/Application.h"
#include "engine/Types.h"

namespace playroom::web {

class WebInput {
public:
    enum class Phase { Start, Move, End, Cancel };
    // Why the game is away; it is in the background while any reason holds.
    enum Away : unsigned { Hidden = 1u, Portrait = 2u, Left = 4u, Covered = 8u };

    explicit WebInput(engine::Application& app) : app_(app) {}

    // Canvas pixels per CSS pixel: event positions are CSS pixels in the canvas.
    void setPixelRatio(float x, float y);

    void touch(Phase phase, long browserId, float cssX, float cssY);
    // Only the primary button (0) plays.
    void mouse(Phase phase, int button, float cssX, float cssY);
    // A key by its DOM code ("Escape", "KeyA"); repeats are the caller's to drop.
    void key(bool down, const std::string& code);
    // The browser's back button or gesture: one press and release of the back key.
    void backGesture();

    void setAway(Away reason, bool on);
    bool inBackground() const { return away_ != 0; }
    int fingersDown() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

private:
    engine::Vec2 toPixels(float cssX, float cssY) const { return {cssX * ratioX_, cssY * ratioY_}; }
    void cancelTouches();

    engine::Application& app_;
    float ratioX_ = 1, ratioY_ = 1;
    struct Finger {
        int id;             // the engine's finger number: 0 the mouse, touch points from 1
        engine::Vec2 last;  // canvas pixels
    };
    bool mouseDown_ = false;
    engine::Vec2 mouseLast_;
    std::map<long, Finger> fingers_;
    std::set<std::string> keysDown_;  // pressed while the game was listening
    unsigned away_ = 0;
};

}  // namespace playroom::web
