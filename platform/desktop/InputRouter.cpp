#include "platform/desktop/InputRouter.h"

#include <SDL.h>

#include "engine/Event.h"

using engine::EventDispatcher;
using Phase = engine::EventDispatcher::TouchPhase;

namespace playroom::desktop {

void InputRouter::setSizes(int windowW, int windowH, int pixelW, int pixelH) {
    if (windowW <= 0 || windowH <= 0 || pixelW <= 0 || pixelH <= 0) return;
    pixelW_ = pixelW;
    pixelH_ = pixelH;
    scaleX_ = static_cast<float>(pixelW) / static_cast<float>(windowW);
    scaleY_ = static_cast<float>(pixelH) / static_cast<float>(windowH);
}

void InputRouter::cancelTouches() {
    auto& d = EventDispatcher::get();
    if (mouseDown_) d.dispatchTouch(Phase::Cancelled, 0, mouseLast_);
    for (auto& [sdl, f] : fingers_) d.dispatchTouch(Phase::Cancelled, f.id, f.last);
    mouseDown_ = false;
    fingers_.clear();
    keysDown_.clear();
}

void InputRouter::updateLifecycle() {
    bool away = minimized_ || hidden_ || !focused_;
    if (away == background_) return;
    background_ = away;
    if (away) {
        // A finger that is down when the window goes away never comes up here.
        cancelTouches();
        app_.applicationDidEnterBackground();
    } else {
        app_.applicationWillEnterForeground();
    }
}

InputRouter::Request InputRouter::handle(const SDL_Event& e) {
    auto& d = EventDispatcher::get();
    switch (e.type) {
        case SDL_QUIT: return Request::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            hidden_ = true;
            updateLifecycle();
            return Request::None;
        case SDL_APP_DIDENTERFOREGROUND:
            hidden_ = false;
            updateLifecycle();
            return Request::None;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
                case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
                case SDL_WINDOWEVENT_SHOWN: hidden_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: return Request::Resized;
                case SDL_WINDOWEVENT_EXPOSED: return Request::Redraw;
                case SDL_WINDOWEVENT_CLOSE: return Request::CloseAsked;
                default: return Request::None;
            }
            updateLifecycle();
            return Request::None;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || background_) break;
            mouseDown_ = true;
            mouseLast_ = {e.button.x * scaleX_, e.button.y * scaleY_};
            d.dispatchTouch(Phase::Began, 0, mouseLast_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseLast_ = {e.motion.x * scaleX_, e.motion.y * scaleY_};
            d.dispatchTouch(Phase::Moved, 0, mouseLast_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            d.dispatchTouch(Phase::Ended, 0, {e.button.x * scaleX_, e.button.y * scaleY_});
            break;
        case SDL_FINGERDOWN: {
            if (background_) break;
            // The lowest engine finger number not in use, from 1 (0 is the mouse).
            int id = 1;
            for (bool taken = true; taken;) {
                taken = false;
                for (auto& [sdl, f] : fingers_)
                    if (f.id == id) {
                        taken = true;
                        ++id;
                        break;
                    }
            }
            engine::Vec2 p{e.tfinger.x * pixelW_, e.tfinger.y * pixelH_};
            fingers_[e.tfinger.fingerId] = {id, p};
            d.dispatchTouch(Phase::Began, id, p);
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            engine::Vec2 p{e.tfinger.x * pixelW_, e.tfinger.y * pixelH_};
            int id = it->second.id;
            it->second.last = p;
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            d.dispatchTouch(e.type == SDL_FINGERUP ? Phase::Ended : Phase::Moved, id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11) return down ? Request::ToggleFullscreen : Request::None;
            if (background_) break;
            // A release whose press went elsewhere (say, the key that closed a
            // dialog) is not the child's: it would act twice.
            if (down) keysDown_.insert(k);
            else if (!keysDown_.erase(k)) break;
            bool back = k == SDLK_ESCAPE || k == SDLK_AC_BACK;
            bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
            d.dispatchKey(back ? engine::KeyCode::Back : enter ? engine::KeyCode::Return : engine::KeyCode::Other, down);
            break;
        }
        default: break;
    }
    return Request::None;
}

}  // namespace playroom::desktop
