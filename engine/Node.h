// Scene graph: nodes, layers, scenes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class Scene;
struct Texture;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // --- geometry -------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }

    void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }

    // Degrees, clockwise.
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }

    // Layers and scenes place their lower-left corner at the position and
    // still scale and rotate about their anchor (the centre).
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // --- appearance ---------------------------------------------------
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    // When set, children are drawn with this node's opacity multiplied in.
    void setCascadeOpacityEnabled(bool v) { cascadeOpacity_ = v; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // --- tree --------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    // Children in drawing order (z-order, then order of adding).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    unsigned getOrderOfArrival() const { return arrival_; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;
    // True while the node is part of the running scene (between onEnter and onExit).
    bool isRunning() const { return running_; }

    // --- transforms --------------------------------------------------
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
    // Axis-aligned box of the content in the parent's space, scale and rotation included.
    Rect getBoundingBox() const;

    // --- actions -----------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    bool isRunningAnyAction() const { return getNumberOfRunningActions() > 0; }

    // --- scheduling --------------------------------------------------
    // Once after `delay` seconds; while one with the same key is pending, a new call changes nothing.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    // Every `interval` seconds (0 = every frame), repeat+1 times or forever.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame, after actions and timers have stepped.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- lifecycle hooks ---------------------------------------------
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    void cleanup();

    // Kind name used by the trace's node dump.
    virtual const char* kindName() const { return "Node"; }
    // Extra dump details (` image=...`, ` text="..."`), empty if none.
    virtual std::string dumpExtra() const { return {}; }
    // Texture drawn for this node, if it draws a textured quad.
    virtual Texture* drawTexture() const { return nullptr; }

    // Paused nodes (those of a scene that has been replaced) neither step
    // actions nor fire timers.
    bool isPausedByScene() const;

protected:
    Node();
    virtual bool init() { return true; }
    void sortChildrenIfNeeded() const;

    Vec2 position_;
    Vec2 anchor_{0, 0};
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool cascadeOpacity_ = false;
    bool running_ = false;
    int tag_ = 0;
    int localZ_ = 0;
    unsigned arrival_ = 0;
    std::string name_;
    BlendFunc blend_ = BlendFunc::alphaPremultiplied();
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // retained
    mutable bool childrenDirty_ = false;

    template <class T>
    friend T* makeNode(T* n);
};

// create() helper: runs init(), hands the object to the release pool.
template <class T>
T* makeNode(T* n) {
    if (!n) return nullptr;
    // init() is called through Node so a protected override is reachable here.
    if (!static_cast<Node*>(n)->init()) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

class Layer : public Node {
public:
    static Layer* create();
    const char* kindName() const override { return "Layer"; }

protected:
    Layer();
    bool init() override;
};

class Scene : public Node {
public:
    static Scene* create();
    const char* kindName() const override { return "Scene"; }
    // Set when the director replaces this scene: it stops running.
    void setStopped(bool s) { stopped_ = s; }
    bool isStopped() const { return stopped_; }
    // Class name of the screen shown (its first child's kind).
    std::string screenName() const;

protected:
    Scene();
    bool init() override;

private:
    bool stopped_ = false;
};

}  // namespace engine
