// Touch and key dispatch. Listeners are bound to a node and ordered by the
// scene graph: the front-most node hears a touch first. Only the listener
// that claimed a touch on its down hears its moves and its end.
#pragma once

#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Node;

class Touch {
public:
    int getId() const { return id_; }
    // World (design) coordinates, origin bottom left.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    // View coordinates (window pixels, origin top left).
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return prev_; }
    Vec2 getStartLocationInView() const { return start_; }

    void setTouchInfo(int id, Vec2 viewPoint, bool isDown);

private:
    int id_ = 0;
    Vec2 point_, prev_, start_;
};

class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

// Return is told apart for the questions the game asks (it answers "no" there); screens treat it as Other.
enum class KeyCode { Back, Escape = Back, Return, Other };

class EventListener : public Ref {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getNode() const { return node_; }

protected:
    friend class EventDispatcher;
    bool enabled_ = true;
    Node* node_ = nullptr;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() = default;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() = default;
};

class EventDispatcher {
public:
    static EventDispatcher& get();
    // The dispatcher keeps the listener until the node goes or it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* l, Node* node);
    void removeEventListener(EventListener* l);
    void removeListenersForNode(const Node* node);

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void dispatchTouch(TouchPhase phase, int id, Vec2 viewPoint);
    void dispatchKey(KeyCode key, bool pressed);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // Forget every touch in flight (scene change).
    void resetTouches();
    // A finger is down (its up has not come yet).
    bool hasTouchesDown() const { return !touches_.empty(); }
    // Touches and keys dispatched since the process started.
    unsigned long long eventCount() const { return events_; }
    void clear();
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<EventListener*> listeners_;  // retained
    std::vector<EventListener*> ordered(bool touch) const;
    std::vector<Touch> touches_;
    bool enabled_ = true;
    unsigned long long events_ = 0;
    Touch* touchFor(int id, Vec2 p, bool down);
};

}  // namespace engine
