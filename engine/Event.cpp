/*
 * Keeps the listeners attached to scene nodes and hands them touches and keys, front-most node
 * first. Each dispatch builds a fresh order from the running scene, retains the listeners in it,
 * calls them until one swallows the touch or stops the event, then releases them. A touch listener
 * that accepts the start of a touch claims its id, and later phases of that id reach claiming
 * listeners only. Input is dropped while the dispatcher is disabled or a transition runs.
 */
#include "engine/Event.h"

#include <algorithm>
#include <map>

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

// The stored points are in view coordinates and are converted at each call.
Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(point_); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(prev_); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(start_); }

// The start point is set only on a press. Pressed at (10, 10) and then moved to (14, 10), a touch
// has start and previous (10, 10) and point (14, 10).
void Touch::setTouchInfo(int id, Vec2 p, bool isDown) {
    id_ = id;
    if (isDown) {
        start_ = prev_ = point_ = p;
    } else {
        prev_ = point_;
        point_ = p;
    }
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventDispatcher& EventDispatcher::get() {
    static EventDispatcher d;
    return d;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    // A listener belongs to one node at a time: adding it again does nothing until it has been
    // removed.
    if (!l || !node || l->node_) return;
    l->retain();
    l->node_ = node;
    listeners_.push_back(l);
}

void EventDispatcher::removeEventListener(EventListener* l) {
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    l->node_ = nullptr;
    l->autorelease();  // may be inside its own callback
}

void EventDispatcher::removeListenersForNode(const Node* node) {
    // Walks backwards, so that erasing an entry does not shift those still to be visited.
    for (size_t i = listeners_.size(); i-- > 0;) {
        if (listeners_[i]->node_ == node) {
            EventListener* l = listeners_[i];
            listeners_.erase(listeners_.begin() + static_cast<long>(i));
            l->node_ = nullptr;
            l->autorelease();
        }
    }
}

namespace {
// Front-most first: the reverse of drawing order over the running scene.
void collectOrder(Node* n, std::map<const Node*, int>& order, int& counter) {
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectOrder(kids[i], order, counter);
    order[n] = counter++;
    for (; i < kids.size(); ++i) collectOrder(kids[i], order, counter);
}
// A callback earlier in the same dispatch may have replaced the scene.
bool inRunningScene(const Node* n) {
    Scene* running = Director::getInstance()->getRunningScene();
    return running && n->getScene() == running;
}
}  // namespace

std::vector<EventListener*> EventDispatcher::ordered(bool touch) const {
    std::vector<EventListener*> out;
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return out;
    std::map<const Node*, int> order;
    int counter = 0;
    collectOrder(running, order, counter);
    for (EventListener* l : listeners_) {
        if (!l->enabled_ || !l->node_) continue;
        if (touch != (dynamic_cast<EventListenerTouchOneByOne*>(l) != nullptr)) continue;
        if (order.find(l->node_) == order.end()) continue;  // not in the running scene
        out.push_back(l);
    }
    // Higher numbers are drawn later and so come first. The stable sort keeps listeners of the
    // same node in the order they were added.
    std::stable_sort(out.begin(), out.end(), [&](EventListener* a, EventListener* b) {
        return order[a->node_] > order[b->node_];
    });
    return out;
}

Touch* EventDispatcher::touchFor(int id, Vec2 p, bool down) {
    for (auto& t : touches_)
        if (t.getId() == id) {
            t.setTouchInfo(id, p, down);
            return &t;
        }
    // An id not seen before starts here whatever its phase, so a move without a press still has a
    // start point.
    touches_.emplace_back();
    touches_.back().setTouchInfo(id, p, true);
    return &touches_.back();
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 viewPoint) {
    // Input waits while a transition is drawn.
    if (!enabled_ || Director::getInstance()->isInTransition()) return;
    ++events_;
    Touch* touch = touchFor(id, viewPoint, phase == TouchPhase::Began);
    // Callbacks get a copy, because one that resets or adds touches would leave a pointer into
    // touches_ dangling.
    Touch copy = *touch;
    auto list = ordered(true);
    // Listeners stay alive while they are called, even if a callback replaces the scene.
    for (EventListener* l : list) l->retain();
    Event ev;
    for (EventListener* base : list) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        // Checked again for each listener, since an earlier callback may have removed or disabled
        // it.
        if (!l->node_ || !l->enabled_ || !inRunningScene(l->node_)) continue;
        auto claimedIt = std::find(l->claimed_.begin(), l->claimed_.end(), id);
        bool claimed = claimedIt != l->claimed_.end();
        if (phase == TouchPhase::Began) {
            if (claimed) l->claimed_.erase(claimedIt);  // a stale claim from a lost touch
            bool took = l->onTouchBegan ? l->onTouchBegan(&copy, &ev) : false;
            if (took) {
                l->claimed_.push_back(id);
                // Listeners behind never see this start, hence hold no claim and get none of its
                // later phases.
                if (l->swallow_) break;
            }
        } else if (claimed) {
            if (phase == TouchPhase::Moved) {
                if (l->onTouchMoved) l->onTouchMoved(&copy, &ev);
            } else {
                // The claim goes before the callback runs, as the callback may itself change
                // claimed_ and invalidate the iterator.
                l->claimed_.erase(claimedIt);
                if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(&copy, &ev);
                if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(&copy, &ev);
            }
            if (l->swallow_) break;
        }
        if (ev.isStopped()) break;
    }
    for (EventListener* l : list) l->release();
    // Removed by id, not through the earlier pointer, which callbacks may have invalidated.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.getId() == id; }),
                       touches_.end());
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_ || Director::getInstance()->isInTransition()) return;
    ++events_;
    auto list = ordered(false);
    for (EventListener* l : list) l->retain();
    Event ev;
    for (EventListener* base : list) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!l->node_ || !l->enabled_ || !inRunningScene(l->node_)) continue;
        if (pressed && l->onKeyPressed) l->onKeyPressed(key, &ev);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key, &ev);
        if (ev.isStopped()) break;
    }
    for (EventListener* l : list) l->release();
}

// Forgets touches and claims together, so later moves or ends of an old touch reach no listener.
void EventDispatcher::resetTouches() {
    touches_.clear();
    for (EventListener* l : listeners_)
        if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l)) t->claimed_.clear();
}

void EventDispatcher::clear() {
    for (EventListener* l : listeners_) {
        l->node_ = nullptr;
        l->release();
    }
    listeners_.clear();
    touches_.clear();
}

}  // namespace engine
