// Timed actions. An action runs on one node; the frame after it was started
// is its time zero, and it finishes in the frame where its elapsed time
// reaches its duration (instant actions finish in their first frame).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;

// The life of an action is startWithTarget(), then step() until isDone(), then stop(). Starting it
// again must reset whatever the last run left behind, because the repeating actions reuse the same
// object.
class Action {
public:
    virtual ~Action();
    // Overrides call the base version first, since update() works on target_. The node is not
    // retained here.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called after a normal end, by the manager or by the containing action. Containers override
    // it to pass the call on to children still running.
    virtual void stop() {}
    virtual bool isDone() const = 0;
    // Called by the action manager each frame.
    virtual void step(float dt) = 0;
    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    // Slow decorative motion (turning rays, a swaying balloon): a window
    // may show it at a lower frame rate while nothing else changes.
    void setAmbient(bool on) { ambient_ = on; }
    bool isAmbient() const { return ambient_; }

protected:
    Node* target_ = nullptr;
    // Untagged actions share the value -1, so a search for -1 finds them.
    int tag_ = -1;
    bool ambient_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

// The action marked as ambient motion, for runAction(ambient(...)).
template <class A>
std::unique_ptr<A> ambient(std::unique_ptr<A> action) {
    // The action must not be null. The manager reads the flag from the action it holds, so marking
    // a child inside a Sequence has no effect on the frame rate.
    action->setAmbient(true);
    return action;
}

// An action with a known duration; its state is a function of progress t in [0, 1].
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Containers drive their children through this call alone, without step(), so the result must
    // follow from t and the values read at the start.
    virtual void update(float t) = 0;

protected:
    float duration_ = 0;
};
using FinitePtr = std::unique_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    // Negative durations count as zero, and such an action finishes in its first step.
    explicit ActionInterval(float d) { duration_ = d < 0 ? 0 : d; }
    // A double, so that adding many short frame times loses little precision. It may run past
    // duration_ in the last step.
    double elapsed_ = 0;
    // Set at each start and cleared by the first step, which counts as time zero.
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    // Set by step() only. Inside a container it stays false, as the container calls update() and
    // keeps its own record of what has finished.
    bool done_ = false;
};

// ---- interval actions ------------------------------------------------

class MoveBy : public ActionInterval {
public:
    static std::unique_ptr<MoveBy> create(float d, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    // previous_ is the position this action wrote last; any difference from the node's current one
    // is a move made by something else and is added to start_.
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    static std::unique_ptr<MoveTo> create(float d, Vec2 end);
    void startWithTarget(Node* t) override;

private:
    // The delta is left empty here and filled in at the start, when the node's position is known.
    MoveTo(float d, Vec2 end) : MoveBy(d, {}), end_(end) {}
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    static std::unique_ptr<JumpBy> create(float d, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    JumpBy(float d, Vec2 delta, float h, int j) : ActionInterval(d), delta_(delta), height_(h), jumps_(j) {}
    Vec2 delta_, start_, previous_;
    float height_;
    // Number of arcs over the whole duration, each height_ tall.
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    static std::unique_ptr<JumpTo> create(float d, Vec2 end, float height, int jumps);
    void startWithTarget(Node* t) override;

private:
    JumpTo(float d, Vec2 end, float h, int j) : JumpBy(d, {}, h, j), end_(end) {}
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static std::unique_ptr<ScaleTo> create(float d, float s) { return create(d, s, s); }
    static std::unique_ptr<ScaleTo> create(float d, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    // The start values are overwritten from the node at each start.
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static std::unique_ptr<ScaleBy> create(float d, float sx, float sy);
    void startWithTarget(Node* t) override;

private:
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    // The factors are kept apart from endX_ and endY_, which are recomputed at each start;
    // multiplying those in place would lose the factors.
    float byX_, byY_;
};

class RotateTo : public ActionInterval {
public:
    static std::unique_ptr<RotateTo> create(float d, float angle);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    RotateTo(float d, float a) : ActionInterval(d), end_(a) {}
    // diff_ is the signed turn from start_, brought to the shorter side for angles within one turn
    // of each other, so start_ + diff_ may differ from end_ by 360.
    float end_, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static std::unique_ptr<RotateBy> create(float d, float angle);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    RotateBy(float d, float a) : ActionInterval(d), delta_(a) {}
    float delta_, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static std::unique_ptr<FadeTo> create(float d, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    FadeTo(float d, uint8_t o) : ActionInterval(d), end_(o) {}
    uint8_t end_, start_ = 255;
};

// Not an action itself but a factory for FadeTo. The fade begins at the node's current opacity, so
// a node already at 255 shows no change.
struct FadeIn {
    static std::unique_ptr<FadeTo> create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static std::unique_ptr<FadeTo> create(float d) { return FadeTo::create(d, 0); }
};

class TintTo : public ActionInterval {
public:
    static std::unique_ptr<TintTo> create(float d, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
    Color3B end_, start_;
};

// Channels move by the given amounts; results are kept within 0..255.
class TintBy : public ActionInterval {
public:
    static std::unique_ptr<TintBy> create(float d, int dr, int dg, int db);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    TintBy(float d, int r, int g, int b) : ActionInterval(d), dr_(r), dg_(g), db_(b) {}
    // Plain ints, so a channel can go down as well as up.
    int dr_, dg_, db_;
    Color3B start_;
};

// Leaves the node alone and only takes up time, which in a Sequence pushes back the children after
// it.
class DelayTime : public ActionInterval {
public:
    static std::unique_ptr<DelayTime> create(float d);
    void update(float) override {}

private:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

// Frame animation: shows each picture for `delayPerFrame` seconds in turn.
class Animate : public ActionInterval {
public:
    static std::unique_ptr<Animate> create(std::vector<std::string> frames, float delayPerFrame);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    // The base is built before frames_, so f.size() is read before the move empties f. Three
    // pictures at 0.1 seconds give a duration of 0.3.
    Animate(std::vector<std::string> f, float d)
        : ActionInterval(d * static_cast<float>(f.size())), frames_(std::move(f)) {}
    std::vector<std::string> frames_;
    // Index of the picture set last, or -1 before the first; it saves setting the same texture
    // every frame.
    int shown_ = -1;
};

class Sequence : public ActionInterval {
public:
    static std::unique_ptr<Sequence> create(std::vector<FinitePtr> actions);
    template <class... A>
    static std::unique_ptr<Sequence> create(A... actions) {
        // unique_ptr cannot be copied out of an initializer list, so the pointers are pushed one
        // at a time. The fold runs left to right, which keeps the children in the order given.
        std::vector<FinitePtr> v;
        (v.push_back(FinitePtr(actions.release())), ...);
        return create(std::move(v));
    }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Sequence(std::vector<FinitePtr> a);
    std::vector<FinitePtr> actions_;
    // Start time of each child in seconds from the start of the sequence, parallel to actions_.
    std::vector<float> starts_;
    size_t current_ = 0;
    // Tells a current child that is running from one still waiting for its turn; only the former
    // may be stopped.
    bool currentStarted_ = false;
};

// Runs its children side by side and lasts as long as the longest of them.
class Spawn : public ActionInterval {
public:
    static std::unique_ptr<Spawn> create(std::vector<FinitePtr> actions);
    template <class... A>
    static std::unique_ptr<Spawn> create(A... actions) {
        std::vector<FinitePtr> v;
        (v.push_back(FinitePtr(actions.release())), ...);
        return create(std::move(v));
    }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    explicit Spawn(std::vector<FinitePtr> a);
    std::vector<FinitePtr> actions_;
    // Parallel to actions_. A finished child gets no further update() or stop() in this run.
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static std::unique_ptr<Repeat> create(FinitePtr inner, unsigned times);
    template <class A>
    static std::unique_ptr<Repeat> create(std::unique_ptr<A> inner, unsigned times) {
        // The argument is now exactly a FinitePtr, for which the overload that is not a template
        // is preferred, so this does not call itself.
        return create(FinitePtr(inner.release()), times);
    }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;

private:
    Repeat(FinitePtr inner, unsigned times);
    FinitePtr inner_;
    // With 0 the duration is zero and the inner action is never started, updated or stopped.
    unsigned times_;
    // Rounds closed so far. While it is below times_, the inner action is started and open.
    unsigned completed_ = 0;
};

// Has no duration and so derives from Action directly, which keeps it out of Sequence, Spawn and
// Repeat: those take finite actions only.
class RepeatForever : public Action {
public:
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<ActionInterval> inner);
    template <class A>
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<A> inner) {
        return create(std::unique_ptr<ActionInterval>(inner.release()));
    }
    void startWithTarget(Node* t) override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    explicit RepeatForever(std::unique_ptr<ActionInterval> inner) : inner_(std::move(inner)) {}
    // Must be an interval, since the carry-over between rounds needs getElapsed().
    std::unique_ptr<ActionInterval> inner_;
};

// Eases the inner action's progress.
class EaseAction : public ActionInterval {
public:
    void startWithTarget(Node* t) override;
    void stop() override;

protected:
    // Takes over the inner action's duration. inner must not be null; the create() functions check
    // that first.
    explicit EaseAction(std::unique_ptr<ActionInterval> inner);
    std::unique_ptr<ActionInterval> inner_;
};

// progress^(1/rate): rate 0.2 gives t^5.
class EaseOut : public EaseAction {
public:
    static std::unique_ptr<EaseOut> create(std::unique_ptr<ActionInterval> inner, float rate);
    template <class A>
    static std::unique_ptr<EaseOut> create(std::unique_ptr<A> inner, float rate) {
        return create(std::unique_ptr<ActionInterval>(inner.release()), rate);
    }
    void update(float t) override;

private:
    EaseOut(std::unique_ptr<ActionInterval> inner, float rate) : EaseAction(std::move(inner)), rate_(rate) {}
    float rate_;
};

// Runs past the end value and comes back to it.
class EaseBackOut : public EaseAction {
public:
    static std::unique_ptr<EaseBackOut> create(std::unique_ptr<ActionInterval> inner);
    template <class A>
    static std::unique_ptr<EaseBackOut> create(std::unique_ptr<A> inner) {
        return create(std::unique_ptr<ActionInterval>(inner.release()));
    }
    void update(float t) override;

private:
    explicit EaseBackOut(std::unique_ptr<ActionInterval> inner) : EaseAction(std::move(inner)) {}
};

// ---- instant actions -------------------------------------------------

class Show : public ActionInstant {
public:
    static std::unique_ptr<Show> create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static std::unique_ptr<Hide> create();
    void update(float) override;
};

// Sets an absolute position. A MoveBy running on the same node takes this as an outside move and
// carries on from the new place.
class Place : public ActionInstant {
public:
    static std::unique_ptr<Place> create(Vec2 p);
    void update(float) override;

private:
    explicit Place(Vec2 p) : pos_(p) {}
    Vec2 pos_;
};

// Detaches the node from its parent. Children after it in a Sequence still run on the node in that
// step.
class RemoveSelf : public ActionInstant {
public:
    static std::unique_ptr<RemoveSelf> create();
    void update(float) override;
};

class CallFunc : public ActionInstant {
public:
    static std::unique_ptr<CallFunc> create(std::function<void()> fn);
    void update(float) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    // May be empty, in which case the action does nothing and still finishes.
    std::function<void()> fn_;
};

// ---- the manager -----------------------------------------------------

class ActionManager {
public:
    static ActionManager& get();
    // The manager owns the action. The returned pointer is valid until the entry is swept or
    // cleared, so it should not be kept beyond the action's end.
    Action* addAction(ActionPtr action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActions(const Node* target) const;
    // True while an action will step in the next frame (one on a node of a
    // replaced scene does not): the frame loop must then run every frame.
    bool hasActionsToStep() const;
    void step(float dt);
    // True when the last step() moved nothing but ambient actions.
    bool lastStepOnlyAmbient() const { return onlyAmbient_; }
    void clear();
    size_t size() const;

private:
    struct Entry {
        // Not retained between steps, so a node's entries must be marked dead before the node is
        // destroyed: live ones are dereferenced each frame.
        Node* target;
        ActionPtr action;
        // Skipped by lookups and by step(), and erased when the current or next step ends.
        bool dead = false;
    };
    std::vector<Entry> entries_;
    // Actions added while stepping_ is true; they join entries_ at the end of that step.
    std::vector<Entry> added_;
    bool stepping_ = false;
    bool onlyAmbient_ = true;
};

}  // namespace engine
