#include "platform/web/WebInput.h"

using TouchPhase = playroom::common::Fingers::Phase;

namespace playroom::web {
namespace {

TouchPhase engineOf(WebInput::Phase phase) {
    switch (phase) {
        case WebInput::Phase::Start: return TouchPhase::Began;
        case WebInput::Phase::Move: return TouchPhase::Moved;
        case WebInput::Phase::End: return TouchPhase::Ended;
        case WebInput::Phase::Cancel: break;
    }
    return TouchPhase::Cancelled;
}

}  // namespace

void WebInput::setPixelRatio(float x, float y) {
    if (x > 0 && y > 0) {
        ratioX_ = x;
        ratioY_ = y;
    }
}

void WebInput::touch(Phase phase, long browserId, float cssX, float cssY) {
    fingers_.touch(engineOf(phase), browserId, toPixels(cssX, cssY));
}

void WebInput::mouse(Phase phase, int button, float cssX, float cssY) {
    // A move carries no button of its own: it is the held one's.
    if (phase != Phase::Move && button != 0) return;
    fingers_.mouse(engineOf(phase), toPixels(cssX, cssY));
}

void WebInput::key(bool down, const std::string& code) {
    bool back = code == "Escape" || code == "BrowserBack";
    bool enter = code == "Enter" || code == "NumpadEnter";
    fingers_.key(down, code, back ? engine::KeyCode::Back : enter ? engine::KeyCode::Return : engine::KeyCode::Other);
}

void WebInput::backGesture() { fingers_.keyTap(engine::KeyCode::Back); }

}  // namespace playroom::web
