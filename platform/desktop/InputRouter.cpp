#include "platform/desktop/InputRouter.h"

#include <SDL.h>

#include <string>

using Phase = playroom::common::Fingers::Phase;

namespace playroom::desktop {

void InputRouter::setSizes(int windowW, int windowH, int pixelW, int pixelH) {
    if (windowW <= 0 || windowH <= 0 || pixelW <= 0 || pixelH <= 0) return;
    pixelW_ = pixelW;
    pixelH_ = pixelH;
    scaleX_ = static_cast<float>(pixelW) / static_cast<float>(windowW);
    scaleY_ = static_cast<float>(pixelH) / static_cast<float>(windowH);
}

InputRouter::Request InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: return Request::Quit;
        case SDL_APP_WILLENTERBACKGROUND: fingers_.setAway(Hidden, true); return Request::None;
        case SDL_APP_DIDENTERFOREGROUND: fingers_.setAway(Hidden, false); return Request::None;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: fingers_.setAway(Minimized, true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: fingers_.setAway(Minimized, false); break;
                case SDL_WINDOWEVENT_HIDDEN: fingers_.setAway(Hidden, true); break;
                case SDL_WINDOWEVENT_SHOWN: fingers_.setAway(Hidden, false); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: fingers_.setAway(Unfocused, true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: fingers_.setAway(Unfocused, false); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: return Request::Resized;
                case SDL_WINDOWEVENT_EXPOSED: return Request::Redraw;
                case SDL_WINDOWEVENT_CLOSE: return Request::CloseAsked;
                default: break;
            }
            return Request::None;
        // SDL also sends each touch as a mouse event of its own: the finger is heard once, as a finger.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            fingers_.mouse(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Began : Phase::Ended,
                           mousePixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            fingers_.mouse(Phase::Moved, mousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Phase phase = e.type == SDL_FINGERDOWN ? Phase::Began
                          : e.type == SDL_FINGERUP ? Phase::Ended
                                                   : Phase::Moved;
            fingers_.touch(phase, e.tfinger.fingerId, touchPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11) return down ? Request::ToggleFullscreen : Request::None;
            bool back = k == SDLK_ESCAPE || k == SDLK_AC_BACK;
            bool enter = k == SDLK_RETURN || k == SDLK_KP_ENTER;
            fingers_.key(down, std::to_string(k),
                         back ? engine::KeyCode::Back : enter ? engine::KeyCode::Return : engine::KeyCode::Other);
            break;
        }
        default: break;
    }
    return Request::None;
}

}  // namespace playroom::desktop
