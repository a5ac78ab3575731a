#include "platform/common/Fingers.h"

using engine::EventDispatcher;

namespace playroom::common {

void Fingers::cancelAll() {
    auto& d = EventDispatcher::get();
    if (mouseDown_) d.dispatchTouch(Phase::Cancelled, 0, mouseLast_);
    for (auto& [device, f] : fingers_) d.dispatchTouch(Phase::Cancelled, f.id, f.last);
    mouseDown_ = false;
    fingers_.clear();
    keysDown_.clear();
}

void Fingers::setAway(unsigned reasons, bool on) {
    unsigned before = away_;
    away_ = on ? (away_ | reasons) : (away_ & ~reasons);
    if ((before != 0) == (away_ != 0)) return;
    if (away_) {
        // A finger that is down when the game goes away never comes up here.
        cancelAll();
        app_.applicationDidEnterBackground();
    } else {
        app_.applicationWillEnterForeground();
    }
}

void Fingers::mouse(Phase phase, engine::Vec2 pixels) {
    auto& d = EventDispatcher::get();
    if (phase == Phase::Began) {
        if (mouseDown_ || inBackground()) return;
        mouseDown_ = true;
        mouseLast_ = pixels;
        d.dispatchTouch(Phase::Began, 0, pixels);
        return;
    }
    if (!mouseDown_) return;
    if (phase == Phase::Moved) {
        mouseLast_ = pixels;
    } else {
        mouseDown_ = false;
    }
    d.dispatchTouch(phase, 0, pixels);
}

void Fingers::touch(Phase phase, std::int64_t device, engine::Vec2 pixels) {
    auto& d = EventDispatcher::get();
    if (phase == Phase::Began) {
        if (inBackground() || fingers_.count(device)) return;
        // The lowest engine finger number not in use, from 1 (0 is the mouse).
        std::set<int> used;
        for (auto& [other, f] : fingers_) used.insert(f.id);
        int id = 1;
        while (used.count(id)) ++id;
        fingers_[device] = {id, pixels};
        d.dispatchTouch(Phase::Began, id, pixels);
        return;
    }
    auto it = fingers_.find(device);
    if (it == fingers_.end()) return;
    int id = it->second.id;
    it->second.last = pixels;
    if (phase != Phase::Moved) fingers_.erase(it);
    d.dispatchTouch(phase, id, pixels);
}

void Fingers::key(bool down, const std::string& id, engine::KeyCode code) {
    if (inBackground()) return;
    // A release whose press went elsewhere (say, the key that closed a
    // dialog) is not the child's: it would act twice. A second press of a
    // key already down is no new press either.
    if (down) {
        if (!keysDown_.insert(id).second) return;
    } else if (!keysDown_.erase(id)) {
        return;
    }
    EventDispatcher::get().dispatchKey(code, down);
}

void Fingers::keyTap(engine::KeyCode code) {
    if (inBackground()) return;
    auto& d = EventDispatcher::get();
    d.dispatchKey(code, true);
    d.dispatchKey(code, false);
}

}  // namespace playroom::common
