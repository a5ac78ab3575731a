/*
 * Moves an inner node under a fixed view by following one touch at a time, then lets it glide.
 * Touches come from the view's own listener or are handed over by a child button, and both routes
 * meet in began(), moved() and ended(). Dragging moves the content and records timed samples;
 * lifting turns those into a velocity, which update() spends frame by frame. Position changes pass
 * through placeInner(), which keeps the content inside the scroll range.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Event.h"

namespace engine {

namespace {
// A flick glides on with its speed falling by e^-k per second.
constexpr float kInertiaDecay = 4.f;
// Below this speed (units/s) the glide stops.
constexpr float kStopSpeed = 5.f;
constexpr float kMaxSpeed = 4000.f;
// The speed of a flick is measured over the last moves of this span.
constexpr double kVelocityWindow = 0.1;

// A node counts as visible only if its ancestors are too.
bool visibleChain(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() { return makeNode(new ScrollView()); }

bool ScrollView::init() {
    inner_ = Node::create();
    // The base class's addChild() is needed: the override here would add inner_ to itself.
    Node::addChild(inner_, 0, 0);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return began(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { moved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { ended(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { ended(t); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_, this);
    scheduleUpdate();
    return true;
}

void ScrollView::setSwallowTouches(bool s) { listener_->setSwallowTouches(s); }
bool ScrollView::isSwallowTouches() const { return listener_->isSwallowTouches(); }

Rect ScrollView::getClippingRectInWorld() const {
    return getNodeToWorldTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

void ScrollView::setInnerContainerSize(Size s) {
    s.width = std::max(s.width, size_.width);
    s.height = std::max(s.height, size_.height);
    inner_->setContentSize(s);
    jumpToTop();
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// The range runs from this corner up to 0. A view 300 high over an inner area 1000 high gives
// -700, where the top edge shows, while 0 shows the bottom; an inner area no larger than the view
// gives 0, so it cannot move.
Vec2 ScrollView::minPosition() const {
    Size in = inner_->getContentSize();
    return {std::min(0.f, size_.width - in.width), std::min(0.f, size_.height - in.height)};
}

bool ScrollView::placeInner(Vec2 p) {
    Vec2 lo = minPosition();
    Vec2 q{std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
    inner_->setPosition(q);
    return !(q == p);
}

void ScrollView::setInnerContainerPosition(Vec2 p) { placeInner(p); }
Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::jumpToTop() {
    velocity_ = {};
    placeInner({inner_->getPositionX(), minPosition().y});
}

void ScrollView::jumpToBottom() {
    velocity_ = {};
    placeInner({inner_->getPositionX(), 0});
}

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { inner_->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { inner_->addChild(child, localZOrder, tag); }

// Factors that cancel movement on locked axes. None gives zero for both, so the travelled distance
// stays 0 and no drag starts.
Vec2 ScrollView::axisMask() const {
    switch (direction_) {
        case Direction::Vertical: return {0, 1};
        case Direction::Horizontal: return {1, 0};
        case Direction::Both: return {1, 1};
        case Direction::None: break;
    }
    return {0, 0};
}

// Measured in the view, not in the inner area, whose own movement would shift the points during a
// drag.
Vec2 ScrollView::toView(Touch* t) const { return convertToNodeSpace(t->getLocation()); }

bool ScrollView::began(Touch* t) {
    if (tracking_) {
        // A button inside has already handed this very touch over.
        bool sameTouch = t->getId() == touchId_ && Director::getInstance()->getFrameCount() == beganFrame_;
        // The followed touch ended unheard (its button left the scene during
        // the touch), or its finger id is being reused by a new touch.
        bool stale = (focus_ && !focus_->isRunning()) || (t->getId() == touchId_ && !sameTouch);
        // The followed touch goes on, whether this is its second delivery or another finger.
        if (!stale) return false;
        tracking_ = false;
        focus_ = nullptr;
    }
    Vec2 p = toView(t);
    if (!visibleChain(this) || !Rect(0, 0, size_.width, size_.height).containsPoint(p)) return false;
    tracking_ = true;
    touchId_ = t->getId();
    beganFrame_ = Director::getInstance()->getFrameCount();
    dragging_ = false;
    velocity_ = {};  // a finger stops a glide
    startPoint_ = lastPoint_ = p;
    samples_.clear();
    return true;
}

void ScrollView::moved(Touch* t) {
    if (!tracking_ || t->getId() != touchId_) return;
    Vec2 p = toView(t);
    Vec2 mask = axisMask();
    if (!dragging_) {
        // Only travel along the scroll direction counts: with Vertical, 30 sideways and 4 up is 4,
        // below the threshold of 10.
        Vec2 travelled{(p.x - startPoint_.x) * mask.x, (p.y - startPoint_.y) * mask.y};
        if (travelled.length() <= kDragThreshold) return;
        dragging_ = true;
        if (focus_) focus_->cancelPress();
        // The content follows from here on, without a jump by the threshold.
        lastPoint_ = p;
    }
    Vec2 delta{(p.x - lastPoint_.x) * mask.x, (p.y - lastPoint_.y) * mask.y};
    placeInner(inner_->getPosition() + delta);
    lastPoint_ = p;
    double now = Director::getInstance()->getClock();
    // Trimming stops at two samples, the least ended() can take a difference from.
    samples_.push_back({now, p});
    while (samples_.size() > 2 && now - samples_.front().t > kVelocityWindow) samples_.erase(samples_.begin());
}

void ScrollView::ended(Touch* t) {
    if (!tracking_ || t->getId() != touchId_) return;
    velocity_ = {};
    double now = Director::getInstance()->getClock();
    // A finger held still before lifting leaves no glide.
    if (dragging_ && inertiaEnabled_ && samples_.size() >= 2 && now - samples_.back().t <= kVelocityWindow) {
        const Sample& a = samples_.front();
        const Sample& b = samples_.back();
        // The floor of one sixtieth of a second avoids dividing by zero when both samples share a
        // clock reading. Moving 60 units in 0.1 s gives 600 units/s.
        float span = static_cast<float>(std::max(b.t - a.t, 1.0 / 60));
        Vec2 mask = axisMask();
        Vec2 v{(b.p.x - a.p.x) * mask.x / span, (b.p.y - a.p.y) * mask.y / span};
        float speed = v.length();
        // Scaling the whole vector caps the speed and keeps its direction.
        if (speed > kMaxSpeed) v = v * (kMaxSpeed / speed);
        // Nothing to glide into past an end the content already stands at.
        Vec2 pos = inner_->getPosition(), lo = minPosition();
        if ((v.x < 0 && pos.x <= lo.x) || (v.x > 0 && pos.x >= 0)) v.x = 0;
        if ((v.y < 0 && pos.y <= lo.y) || (v.y > 0 && pos.y >= 0)) v.y = 0;
        if (v.length() >= kStopSpeed) velocity_ = v;
    }
    tracking_ = false;
    dragging_ = false;
    touchId_ = -1;
    focus_ = nullptr;
    samples_.clear();
}

void ScrollView::interceptTouchEvent(Button::TouchEventType type, Button* sender, Touch* touch) {
    switch (type) {
        case Button::TouchEventType::BEGAN:
            // began() refuses a touch outside the view or while another is followed, and then the
            // button must not become the one a drag cancels.
            if (began(touch)) focus_ = sender;
            break;
        case Button::TouchEventType::MOVED: moved(touch); break;
        case Button::TouchEventType::ENDED:
        case Button::TouchEventType::CANCELED: ended(touch); break;
    }
}

void ScrollView::update(float dt) {
    if (tracking_ || !isAutoScrolling()) return;
    Vec2 want = inner_->getPosition() + velocity_ * dt;
    // A position within range is stored unchanged, so the exact comparisons below tell which axis
    // hit an end.
    placeInner(want);
    Vec2 got = inner_->getPosition();
    // Reaching an end stops the glide along that axis.
    if (got.x != want.x) velocity_.x = 0;
    if (got.y != want.y) velocity_.y = 0;
    // The decay follows the time passed, not the number of frames: from 600 units/s the speed
    // falls below 5 after about 1.2 s and the glide ends.
    velocity_ = velocity_ * std::exp(-kInertiaDecay * dt);
    if (velocity_.length() < kStopSpeed) velocity_ = {};
}

}  // namespace engine
