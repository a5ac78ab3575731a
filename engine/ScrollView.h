// A window onto a larger inner area that the finger drags along, with
// inertia after a flick. Children added to the view go into the inner area;
// with clipping on, only the part inside the view is drawn or touchable.
// Buttons inside hand their touches on (Button::setPropagateTouchEvents), so
// a drag that starts on a button scrolls, and that button then reports
// CANCELED instead of ENDED.
#pragma once

#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class ScrollView : public Node {
public:
    enum class Direction { None, Vertical, Horizontal, Both };

    static ScrollView* create();

    // Size of the view (its content size) is set with setContentSize.
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    void setClippingEnabled(bool c) { clipping_ = c; }
    bool isClippingEnabled() const { return clipping_; }
    // The view's rectangle in world space (what clipping keeps).
    Rect getClippingRectInWorld() const;

    // The inner area is never smaller than the view. Setting it shows its top edge.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    // Lower-left corner of the inner area in the view; kept within the scroll range.
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;
    void jumpToTop();
    void jumpToBottom();

    void setInertiaScrollEnabled(bool e) { inertiaEnabled_ = e; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
    // Off lets the touch also reach whatever lies behind the view.
    void setSwallowTouches(bool s);
    bool isSwallowTouches() const;

    // A finger is dragging the content (past the small start threshold).
    bool isDragging() const { return dragging_; }
    // The content is still gliding after a flick.
    bool isAutoScrolling() const { return velocity_.x != 0 || velocity_.y != 0; }

    // Children go into the inner area.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;

    // A touch of a child button, handed on (see Button).
    void interceptTouchEvent(Button::TouchEventType type, Button* sender, Touch* touch);

    void update(float dt) override;
    const char* kindName() const override { return "ScrollView"; }

    // Design units a finger must travel before the content follows it.
    static constexpr float kDragThreshold = 10.f;

protected:
    ScrollView();
    bool init() override;

private:
    struct Sample {
        double t;
        Vec2 p;
    };
    bool began(Touch* t);
    void moved(Touch* t);
    void ended(Touch* t);
    Vec2 toView(Touch* t) const;
    Vec2 axisMask() const;
    Vec2 minPosition() const;
    // Sets the inner position clamped to the range; true if it had to be clamped.
    bool placeInner(Vec2 p);

    Node* inner_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool clipping_ = false;
    bool inertiaEnabled_ = true;

    // The one touch the view follows.
    bool tracking_ = false;
    int touchId_ = -1;
    unsigned long long beganFrame_ = 0;
    RefPtr<Button> focus_;  // the child button the touch began on, if any
    bool dragging_ = false;
    Vec2 startPoint_, lastPoint_;
    std::vector<Sample> samples_;
    Vec2 velocity_;
};

}  // namespace engine
