/*
 * Turns browser touches, mouse and keys into the engine's touch and key events. Presses are
 * remembered in fingers_, mouseDown_ and keysDown_, and a move or release with no remembered press
 * is dropped. While any bit of away_ is set new presses are refused, and the step into that state
 * cancels the touches still down before the app's background hook runs.
 */
#include "platform/web/WebInput.h"

#include "engine/Event.h"

using engine::EventDispatcher;
using TouchPhase = engine::EventDispatcher::TouchPhase;

namespace playroom::web {

void WebInput::setPixelRatio(float x, float y) {
    if (x > 0 && y > 0) {
        ratioX_ = x;
        ratioY_ = y;
    }
}

void WebInput::cancelTouches() {
    auto& d = EventDispatcher::get();
    // No event brings a position here, so each touch is cancelled where it was last seen.
    if (mouseDown_) d.dispatchTouch(TouchPhase::Cancelled, 0, mouseLast_);
    for (auto& [browser, f] : fingers_) d.dispatchTouch(TouchPhase::Cancelled, f.id, f.last);
    mouseDown_ = false;
    fingers_.clear();
    keysDown_.clear();
}

void WebInput::setAway(Away reason, bool on) {
    unsigned before = away_;
    away_ = on ? (away_ | reason) : (away_ & ~static_cast<unsigned>(reason));
    // Hooks run only when the first reason comes or the last one goes. Hidden (1) then Portrait
    // (2) gives 3; clearing Hidden leaves 2 and runs nothing, clearing Portrait gives 0 and runs
    // the foreground hook.
    if ((before != 0) == (away_ != 0)) return;
    if (away_) {
        // A finger that is down when the page goes away never comes up here.
        cancelTouches();
        app_.applicationDidEnterBackground();
    } else {
        app_.applicationWillEnterForeground();
    }
}

void WebInput::touch(Phase phase, long browserId, float cssX, float cssY) {
    auto& d = EventDispatcher::get();
    engine::Vec2 p = toPixels(cssX, cssY);
    if (phase == Phase::Start) {
        if (inBackground() || fingers_.count(browserId)) return;
        // The lowest engine finger number not in use, from 1 (0 is the mouse).
        std::set<int> used;
        for (auto& [browser, f] : fingers_) used.insert(f.id);
        // With fingers 1 and 3 down, the next touch becomes 2.
        int id = 1;
        while (used.count(id)) ++id;
        fingers_[browserId] = {id, p};
        d.dispatchTouch(TouchPhase::Began, id, p);
        return;
    }
    auto it = fingers_.find(browserId);
    if (it == fingers_.end()) return;
    int id = it->second.id;
    it->second.last = p;
    if (phase == Phase::Move) {
        d.dispatchTouch(TouchPhase::Moved, id, p);
        return;
    }
    // Forgotten before the dispatch, so fingersDown() no longer counts it while the game handles
    // the event; id was copied because erasing invalidates the iterator.
    fingers_.erase(it);
    d.dispatchTouch(phase == Phase::End ? TouchPhase::Ended : TouchPhase::Cancelled, id, p);
}

void WebInput::mouse(Phase phase, int button, float cssX, float cssY) {
    auto& d = EventDispatcher::get();
    engine::Vec2 p = toPixels(cssX, cssY);
    switch (phase) {
        case Phase::Start:
            if (button != 0 || mouseDown_ || inBackground()) return;
            mouseDown_ = true;
            mouseLast_ = p;
            d.dispatchTouch(TouchPhase::Began, 0, p);
            return;
        case Phase::Move:
            if (!mouseDown_) return;
            mouseLast_ = p;
            d.dispatchTouch(TouchPhase::Moved, 0, p);
            return;
        case Phase::End:
        case Phase::Cancel:
            if (button != 0 || !mouseDown_) return;
            mouseDown_ = false;
            d.dispatchTouch(phase == Phase::End ? TouchPhase::Ended : TouchPhase::Cancelled, 0, p);
            return;
    }
}

void WebInput::key(bool down, const std::string& code) {
    if (inBackground()) return;
    // A release whose press went elsewhere (say, the key that closed the
    // leave question) is not the child's: it would act twice.
    if (down) {
        // A second press of a key still held inserts nothing and is dropped.
        if (!keysDown_.insert(code).second) return;
    } else if (!keysDown_.erase(code)) {
        return;
    }
    bool back = code == "Escape" || code == "BrowserBack";
    bool enter = code == "Enter" || code == "NumpadEnter";
    EventDispatcher::get().dispatchKey(back ? engine::KeyCode::Back : enter ? engine::KeyCode::Return : engine::KeyCode::Other,
                                       down);
}

void WebInput::backGesture() {
    if (inBackground()) return;
    auto& d = EventDispatcher::get();
    // Sent directly, without keysDown_, so a held Escape neither blocks the gesture nor loses its
    // own release.
    d.dispatchKey(engine::KeyCode::Back, true);
    d.dispatchKey(engine::KeyCode::Back, false);
}

}  // namespace playroom::web
