/*
 * Turns one touch into highlight changes, an optional zoom and callback reports, while letting an
 * enclosing scroll view take the touch over. init wires the listener to onBegan, onMoved and
 * onEnded, each of which informs the scroll view before it reports to the callback. The scroll
 * view may answer through cancelPress, which drops the highlight and keeps later moves from
 * restoring it. Whether lifting counts as a click rests on highlighted_ at that moment.
 */
#include "engine/Button.h"

#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/ScrollView.h"
#include "engine/Texture.h"

namespace engine {

namespace {
// Tag of the press-zoom action, so a new press replaces a running one.
constexpr int kZoomActionTag = 0x7a00;
}  // namespace

Button::Button() { anchor_ = {0.5f, 0.5f}; }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* b = new Button();
    b->normalFile_ = normal;
    b->pressedFile_ = pressed;
    b->disabledFile_ = disabled;
    return makeNode(b);
}

bool Button::init() {
    normal_ = TextureCache::get(normalFile_);
    if (!pressedFile_.empty()) pressed_ = TextureCache::get(pressedFile_);
    if (!disabledFile_.empty()) disabled_ = TextureCache::get(disabledFile_);
    size_ = Size(static_cast<float>(normal_->width), static_cast<float>(normal_->height));

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onEnded(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onEnded(t, true); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void Button::setEnabled(bool e) {
    enabled_ = e;
    if (!e) setHighlighted(false);
}

void Button::setHighlighted(bool h) {
    // Moves call this repeatedly; without the early return each one would restart the zoom and
    // take a half-zoomed scale as the rest scale.
    if (h == highlighted_) return;
    highlighted_ = h;
    if (zoomOnPress_) zoom(h);
}

void Button::setSwallowTouches(bool s) { listener_->setSwallowTouches(s); }
bool Button::isSwallowTouches() const { return listener_->isSwallowTouches(); }

bool Button::hitTest(Vec2 world) const {
    // The walk starts at the button itself and goes up to the root, so a button scrolled out of
    // its view's clipping rectangle cannot be hit, even though its own rectangle contains the
    // point.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        auto* sv = dynamic_cast<const ScrollView*>(n);
        if (sv && sv->isClippingEnabled() && !sv->getClippingRectInWorld().containsPoint(world)) return false;
    }
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, size_.width, size_.height).containsPoint(local);
}

std::string Button::dumpExtra() const { return normalFile_.empty() ? std::string() : " image=" + normalFile_; }

Texture* Button::drawTexture() const {
    // Disabled wins over highlighted, and a picture that is absent or not valid falls through to
    // the normal one.
    if (!enabled_ && disabled_ && disabled_->valid) return disabled_;
    if (highlighted_ && pressed_ && pressed_->valid) return pressed_;
    return normal_;
}

bool Button::onBegan(Touch* t) {
    if (!enabled_ || !hitTest(t->getLocation())) return false;
    RefPtr<Button> keep(this);  // the callback may remove the button
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, t);
    report(TouchEventType::BEGAN);
    return true;
}

void Button::onMoved(Touch* t) {
    RefPtr<Button> keep(this);
    // A scrolling parent may cancel the press; otherwise the press follows the finger.
    propagate(TouchEventType::MOVED, t);
    if (!cancelledByParent_) setHighlighted(hitTest(t->getLocation()));
    report(TouchEventType::MOVED);
}

void Button::onEnded(Touch* t, bool cancelled) {
    RefPtr<Button> keep(this);
    propagate(cancelled ? TouchEventType::CANCELED : TouchEventType::ENDED, t);
    // Read after propagate, so a cancelPress made during this very call still counts, and before
    // the highlight is cleared below. A finger that last moved off the button has already cleared
    // it and gets CANCELED.
    bool over = highlighted_ && !cancelled;
    setHighlighted(false);
    cancelledByParent_ = false;
    report(over ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Button::report(TouchEventType type) {
    if (callback_) callback_(this, type);
}

void Button::propagate(TouchEventType type, Touch* t) {
    if (!propagate_) return;
    // Only the nearest enclosing scroll view is told; outer ones are not called from here.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* sv = dynamic_cast<ScrollView*>(n)) {
            sv->interceptTouchEvent(type, this, t);
            return;
        }
}

void Button::cancelPress() {
    cancelledByParent_ = true;
    setHighlighted(false);
}

void Button::zoom(bool in) {
    stopActionByTag(kZoomActionTag);
    if (in) {
        restScaleX_ = scaleX_;
        restScaleY_ = scaleY_;
    }
    // Scales are relative to the rest scale saved on press: with rest scale 2 and zoomScale_ 0.1,
    // pressing heads for 2.2 and releasing returns to 2.
    float f = in ? 1.f + zoomScale_ : 1.f;
    auto a = ScaleTo::create(0.05f, restScaleX_ * f, restScaleY_ * f);
    a->setTag(kZoomActionTag);
    runAction(std::move(a));
}

}  // namespace engine
