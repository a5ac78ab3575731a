// A touchable picture that reports its touches to one callback: began,
// moved, ended (lifted over the button) and cancelled (lifted elsewhere,
// taken over by a scrolling parent, or cancelled by the system).
#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
struct Texture;
class Touch;

class Button : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // The pressed and disabled pictures are optional (empty: the normal one
    // is shown). Never null; missing pictures give a size-0 button.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");

    void addTouchEventListener(TouchCallback cb) { callback_ = std::move(cb); }

    // A disabled button shows its disabled picture and claims no touch.
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    // While a finger that went down on the button is over it.
    bool isHighlighted() const { return highlighted_; }
    // Called by a scrolling parent once a drag has started: the press is
    // over, and lifting the finger reports CANCELED rather than ENDED.
    void cancelPress();

    // The button's own press zoom: grows by zoomScale while pressed.
    void setPressedActionEnabled(bool e) { zoomOnPress_ = e; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float s) { zoomScale_ = s; }
    float getZoomScale() const { return zoomScale_; }

    // On by default: a claimed touch goes to nothing behind the button.
    void setSwallowTouches(bool s);
    bool isSwallowTouches() const;
    // On by default: the touch is also handed to an enclosing scroll view,
    // so a drag that starts on a button still scrolls.
    void setPropagateTouchEvents(bool p) { propagate_ = p; }
    bool isPropagateTouchEvents() const { return propagate_; }

    // A world point over the button, inside every clipping ancestor, with
    // the button and all its ancestors visible.
    bool hitTest(Vec2 world) const;

    const char* kindName() const override { return "Button"; }
    std::string dumpExtra() const override;
    Texture* drawTexture() const override;

protected:
    Button();
    bool init() override;

private:
    bool onBegan(Touch* t);
    void onMoved(Touch* t);
    void onEnded(Touch* t, bool cancelled);
    void report(TouchEventType type);
    void propagate(TouchEventType type, Touch* t);
    void setHighlighted(bool h);
    void zoom(bool in);

    std::string normalFile_, pressedFile_, disabledFile_;
    Texture* normal_ = nullptr;
    Texture* pressed_ = nullptr;
    Texture* disabled_ = nullptr;
    TouchCallback callback_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool cancelledByParent_ = false;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    float restScaleX_ = 1, restScaleY_ = 1;
    bool propagate_ = true;
};

}  // namespace engine
