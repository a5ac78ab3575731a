/*
 * Builds the scene tree and turns each node's position, scale, rotation and anchor into
 * transforms. A parent retains its children in addChild() and gives them up through autorelease()
 * in removeChild(), or release() when it is destroyed. Entering and leaving run down the tree and
 * keep running_ in step with it. Child order is sorted lazily: changes set a dirty flag, and
 * lookups that depend on the order sort first. Actions and timers live in outside managers, so
 * cleanup() and the destructor both have to clear them there.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
unsigned nextArrival() {
    static unsigned n = 0;
    return ++n;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children go with their parent.
    for (Node* c : children_) {
        // A child retained elsewhere outlives this node, so its link must be cut before the
        // release.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    ActionManager::get().removeAllActionsFromTarget(this);
    Scheduler::get().unscheduleAllForTarget(this);
    EventDispatcher::get().removeListenersForNode(this);
}

Node* Node::create() { return makeNode(new Node()); }

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : 0); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : 0); }

void Node::addChild(Node* child, int z, int tag) {
    // A child that already has a parent is refused, not moved; it must be removed from the old one
    // first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    children_.push_back(child);
    childrenDirty_ = true;
    // Under a running parent the child enters at once; otherwise it waits for the parent's own
    // onEnter().
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool doCleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Runs while the child is still linked, so its onExit() can still reach the parent and the
    // scene.
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    // Deferred: an action or callback may be removing its own node.
    child->autorelease();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this, true);
}

// Taking the last child spares shifting the others, and the list is read afresh each time because
// an onExit() may change it.
void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back(), true);
}

Node* Node::getChildByTag(int tag) const {
    sortChildrenIfNeeded();
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Children added with z 1, 0, 0 as arrivals 4, 5, 6 end up in the order 5, 6, 4.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // Only flags the parent, so moving many siblings costs one sort at the next ordered read.
    if (parent_) parent_->childrenDirty_ = true;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

bool Node::isPausedByScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    auto* s = dynamic_cast<const Scene*>(n);
    return s && s->isStopped();
}

Affine Node::getNodeToParentTransform() const {
    constexpr float kPi = 3.14159265358979323846f;
    // Rotation is clockwise while the matrix turns counter-clockwise, hence the minus: 90 gives cs
    // 0 and sn -1, which sends (1, 0) to (0, -1).
    float rad = -rotation_ * kPi / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    if (rotation_ == 0) { cs = 1; sn = 0; }
    Affine m;
    m.a = cs * scaleX_;
    m.b = sn * scaleX_;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Puts the unscaled corner on the position. With size 100x50, a centre anchor and position (0,
    // 0), pos becomes (50, 25): at scale 1 tx and ty are 0, at scale 2 they are -50 and -25, so
    // the centre stays put.
    if (ignoreAnchor_) pos += ap;
    m.tx = pos.x - (m.a * ap.x + m.c * ap.y);
    m.ty = pos.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine m = getNodeToParentTransform();
    // Ancestors multiply from the left, so a point passes through this node's transform first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    return ActionManager::get().addAction(std::move(action), this);
}
void Node::stopAllActions() { ActionManager::get().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { ActionManager::get().removeAction(a); }
void Node::stopActionByTag(int tag) { ActionManager::get().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::get().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return ActionManager::get().numberOfRunningActions(this); }

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // The repeat count is for extra runs, so 0 means a single call after the delay.
    Scheduler::get().schedule(std::move(fn), this, 0, 0, delay, key);
}
void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Scheduler::get().schedule(std::move(fn), this, interval, Scheduler::kRepeatForever, 0, key);
}
void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay, const std::string& key) {
    Scheduler::get().schedule(std::move(fn), this, interval, repeat, delay, key);
}
void Node::unschedule(const std::string& key) { Scheduler::get().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::get().isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { Scheduler::get().unscheduleAllForTarget(this); }
void Node::scheduleUpdate() { Scheduler::get().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Scheduler::get().unscheduleUpdate(this); }
void Node::update(float) {}

void Node::onEnter() {
    // Set before the children enter: a child added here by one of their onEnter() calls is then
    // entered by addChild() itself, and the copied list does not enter it twice.
    running_ = true;
    sortChildrenIfNeeded();
    // Copy: an onEnter may add children.
    auto kids = children_;
    for (Node* c : kids) c->onEnter();
}

void Node::onExit() {
    auto kids = children_;
    for (Node* c : kids) c->onExit();
    running_ = false;
}

void Node::cleanup() {
    ActionManager::get().removeAllActionsFromTarget(this);
    Scheduler::get().unscheduleAllForTarget(this);
    for (Node* c : children_) c->cleanup();
}

// ---------------------------------------------------------------------

Layer::Layer() {
    anchor_ = {0.5f, 0.5f};
    ignoreAnchor_ = true;
}

bool Layer::init() {
    size_ = Director::getInstance()->getWinSize();
    return true;
}

Layer* Layer::create() { return makeNode(new Layer()); }

Scene::Scene() {
    anchor_ = {0.5f, 0.5f};
    ignoreAnchor_ = true;
}

bool Scene::init() {
    size_ = Director::getInstance()->getWinSize();
    return true;
}

Scene* Scene::create() { return makeNode(new Scene()); }

std::string Scene::screenName() const {
    // The list is in drawing order, so the child with the lowest z-order names the screen.
    const auto& kids = getChildren();
    return kids.empty() ? std::string("Scene") : std::string(kids.front()->kindName());
}

}  // namespace engine
