// The one record of what the child is holding down, for the backends that
// get raw pointer and key events (the desktop window, the browser page). A
// backend only translates its events into these calls, positions already in
// drawable pixels; the table numbers the fingers, pairs key presses with
// their releases and lets everything go when the game goes away, calling the
// engine's dispatcher and the application's background and foreground hooks.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/Application.h"
#include "engine/Event.h"
#include "engine/Types.h"

namespace playroom::common {

class Fingers {
public:
    using Phase = engine::EventDispatcher::TouchPhase;

    explicit Fingers(engine::Application& app) : app_(app) {}

    // The mouse's primary button is finger 0; a move with it up is hovering,
    // a second press while it is down is no new touch.
    void mouse(Phase phase, engine::Vec2 pixels);
    // A touch-screen finger by its device's id: it takes the lowest engine
    // finger number not in use, from 1. A repeated down of a finger already
    // down, and any other phase of one never seen down, is dropped.
    void touch(Phase phase, std::int64_t device, engine::Vec2 pixels);
    // A key: `id` is the backend's own name for it (only compared, so that a
    // release pairs with its press), `code` what the game hears. Repeats are
    // the backend's to drop.
    void key(bool down, const std::string& id, engine::KeyCode code);
    // A press and release at once (the browser's back gesture): nothing to pair.
    void keyTap(engine::KeyCode code);

    // Why the game is away, as bits of the backend's choosing: it is in the
    // background while any of them holds.
    void setAway(unsigned reasons, bool on);
    bool inBackground() const { return away_ != 0; }
    int fingersDown() const { return static_cast<int>(fingers_.size()) + (mouseDown_ ? 1 : 0); }

private:
    void cancelAll();

    engine::Application& app_;
    struct Finger {
        int id;             // the engine's finger number: 0 the mouse, touch fingers from 1
        engine::Vec2 last;  // where it was last seen, in pixels
    };
    bool mouseDown_ = false;
    engine::Vec2 mouseLast_;
    std::map<std::int64_t, Finger> fingers_;
    std::set<std::string> keysDown_;  // pressed while the game was listening
    unsigned away_ = 0;
};

}  // namespace playroom::common
