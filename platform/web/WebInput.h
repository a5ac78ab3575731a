// What the game hears from the browser, through the shared finger table: the
// primary mouse button, every touch point, Escape and the browser's back
// gesture as the back key. A hidden page (or one turned to portrait, where
// the game cannot be seen as it is laid out, or one covered by a page of
// ours, or left through the leave question) runs the background hook, and
// the page coming back the foreground hook.
#pragma once

#include <string>

#include "engine/Application.h"
#include "engine/Types.h"
#include "platform/common/Fingers.h"

namespace playroom::web {

class WebInput {
public:
    enum class Phase { Start, Move, End, Cancel };
    // Why the game is away; it is in the background while any reason holds.
    enum Away : unsigned { Hidden = 1u, Portrait = 2u, Left = 4u, Covered = 8u };

    explicit WebInput(engine::Application& app) : fingers_(app) {}

    // Canvas pixels per CSS pixel: event positions are CSS pixels in the canvas.
    void setPixelRatio(float x, float y);

    void touch(Phase phase, long browserId, float cssX, float cssY);
    // Only the primary button (0) plays.
    void mouse(Phase phase, int button, float cssX, float cssY);
    // A key by its DOM code ("Escape", "KeyA"); repeats are the caller's to drop.
    void key(bool down, const std::string& code);
    // The browser's back button or gesture: one press and release of the back key.
    void backGesture();

    void setAway(Away reason, bool on) { fingers_.setAway(reason, on); }
    bool inBackground() const { return fingers_.inBackground(); }
    int fingersDown() const { return fingers_.fingersDown(); }

private:
    engine::Vec2 toPixels(float cssX, float cssY) const { return {cssX * ratioX_, cssY * ratioY_}; }

    common::Fingers fingers_;
    float ratioX_ = 1, ratioY_ = 1;
};

}  // namespace playroom::web
