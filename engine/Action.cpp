/*
 * Changes nodes over time by turning frame deltas into a progress value t. ActionManager starts an
 * action when it is added and then calls step(), which works out t from the elapsed time and hands
 * it to update(), where the node is written. Sequence, Spawn, Repeat and the eases do not step
 * their children: they start them, pass them a remapped t and stop them. Start values are read in
 * startWithTarget(), so it must run before update(), and running it again restarts the action.
 * Removing an action only marks its entry, which is swept at the end of a step.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
// Slack for rounding in summed frame times, so an elapsed time a hair under the duration counts as
// reached instead of costing one more frame.
constexpr double kEps = 1e-6;
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Clamps before rounding, because eased or relative values can leave the byte range: 280.5 becomes
// 255, -3 becomes 0, and 127.5 rounds to 128.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::lround(std::fmin(255.f, std::fmax(0.f, v)))); }
}  // namespace

Action::~Action() = default;

// ---- interval --------------------------------------------------------

void ActionInterval::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    elapsed_ = 0;
    firstTick_ = true;
}

// Waits for the first step even when duration_ is zero, so a zero-length action still gets an
// update() before it ends.
bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ + kEps >= duration_; }

void ActionInterval::step(float dt) {
    // The first step ignores dt, so time from before the start is not counted: with a duration of
    // 1 and frames of 0.5, t runs 0, 0.5, 1.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // A zero duration goes straight to 1, which also avoids the division. elapsed_ itself is not
    // clamped, because RepeatForever needs the excess.
    float t = duration_ <= 0 ? 1.f : static_cast<float>(std::min(1.0, std::max(0.0, elapsed_ / duration_)));
    // The same test as in isDone(), so the step that ends the action passes exactly 1 and reaches
    // the t >= 1 branches in the updates.
    if (duration_ > 0 && elapsed_ + kEps >= duration_) t = 1.f;
    update(t);
}

void ActionInstant::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1);
    done_ = true;
}

// ---- moves -----------------------------------------------------------

std::unique_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) { return std::unique_ptr<MoveBy>(new MoveBy(d, delta)); }

void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}

void MoveBy::update(float t) {
    // Follows moves made by others meanwhile, so concurrent moves add up.
    Vec2 cur = target_->getPosition();
    // With start 0 and delta 100, t = 0.5 writes 50. If another action then moves the node to 60,
    // start_ becomes 10 and t = 0.6 writes 70.
    start_ += cur - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

std::unique_ptr<MoveTo> MoveTo::create(float d, Vec2 end) { return std::unique_ptr<MoveTo>(new MoveTo(d, end)); }

void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    // Worked out at each start, since the distance depends on where the node stands then. Moves by
    // others still shift the end point.
    delta_ = end_ - t->getPosition();
}

std::unique_ptr<JumpBy> JumpBy::create(float d, Vec2 delta, float h, int j) {
    return std::unique_ptr<JumpBy>(new JumpBy(d, delta, h, j));
}

void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}

void JumpBy::update(float t) {
    // Position within the current hop: with 2 jumps, t = 0.25 gives 0.5, the top of the first arc.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    if (t >= 1.f) frac = 0;
    // The parabola is 0 at both ends of a hop and height_ in its middle; the straight part
    // delta_.y * t is added to it.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 cur = target_->getPosition();
    start_ += cur - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}

std::unique_ptr<JumpTo> JumpTo::create(float d, Vec2 end, float h, int j) {
    return std::unique_ptr<JumpTo>(new JumpTo(d, end, h, j));
}

void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    delta_ = end_ - t->getPosition();
}

// ---- scale / rotate / fade / tint ------------------------------------

std::unique_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleTo>(new ScaleTo(d, sx, sy));
}

void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}

void ScaleTo::update(float t) {
    // Writes the exact end values, since the interpolation may miss them by a rounding error.
    if (t >= 1.f) target_->setScale(endX_, endY_);
    else target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

std::unique_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleBy>(new ScaleBy(d, sx, sy));
}

void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    // Based on the scale at this start, so rounds in a Repeat compound: a factor of 2 takes 1 to
    // 2, then to 4.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

std::unique_ptr<RotateTo> RotateTo::create(float d, float a) { return std::unique_ptr<RotateTo>(new RotateTo(d, a)); }

void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Drops whole turns but keeps the sign: 730 becomes 10. Updates build on this reduced angle.
    start_ = std::fmod(t->getRotation(), 360.f);
    diff_ = end_ - start_;
    // The shorter way round.
    if (diff_ > 180) diff_ -= 360;
    // From 350 to 10 the difference -340 becomes 20, so the node ends at 370: the same heading as
    // 10, but a different number.
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) { target_->setRotation(start_ + diff_ * t); }

std::unique_ptr<RotateBy> RotateBy::create(float d, float a) { return std::unique_ptr<RotateBy>(new RotateBy(d, a)); }

void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // The angle is kept whole here, so a delta_ of 720 plays as two full turns.
    start_ = t->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

std::unique_ptr<FadeTo> FadeTo::create(float d, uint8_t o) { return std::unique_ptr<FadeTo>(new FadeTo(d, o)); }

void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getOpacity();
}

void FadeTo::update(float t) { target_->setOpacity(clampByte(lerp(start_, end_, t))); }

std::unique_ptr<TintTo> TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    return std::unique_ptr<TintTo>(new TintTo(d, {r, g, b}));
}

void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getColor();
}

void TintTo::update(float t) {
    target_->setColor({clampByte(lerp(start_.r, end_.r, t)), clampByte(lerp(start_.g, end_.g, t)),
                       clampByte(lerp(start_.b, end_.b, t))});
}

std::unique_ptr<TintBy> TintBy::create(float d, int r, int g, int b) {
    return std::unique_ptr<TintBy>(new TintBy(d, r, g, b));
}

void TintBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getColor();
}

void TintBy::update(float t) {
    // Adds to the start colour, not to the last one written, so clamping does not build up: 200
    // plus 100 gives 250 at t = 0.5 and 255 at t = 1.
    target_->setColor({clampByte(start_.r + static_cast<float>(dr_) * t), clampByte(start_.g + static_cast<float>(dg_) * t),
                       clampByte(start_.b + static_cast<float>(db_) * t)});
}

std::unique_ptr<DelayTime> DelayTime::create(float d) { return std::unique_ptr<DelayTime>(new DelayTime(d)); }

std::unique_ptr<Animate> Animate::create(std::vector<std::string> frames, float delay) {
    return std::unique_ptr<Animate>(new Animate(std::move(frames), delay));
}

void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Matches no index, so the first update sets a texture even when the action is run again.
    shown_ = -1;
}

void Animate::update(float t) {
    if (frames_.empty()) return;
    int n = static_cast<int>(frames_.size());
    // The small addition keeps a product just under a whole number from falling back one frame.
    // The cap handles the end: with 4 frames, t = 0.5 gives index 2 and t = 1 gives 4, cut to 3.
    int idx = std::min(n - 1, static_cast<int>(t * static_cast<float>(n) + 1e-4f));
    if (idx == shown_) return;
    shown_ = idx;
    // On a node that is not a Sprite nothing is set, but the action still takes its full time.
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setTexture(frames_[static_cast<size_t>(idx)]);
}

// ---- composites ------------------------------------------------------

Sequence::Sequence(std::vector<FinitePtr> a) : ActionInterval(0), actions_(std::move(a)) {
    // Running sum of durations: children of 1, 0 and 2 seconds start at 0, 1 and 1, and the total
    // is 3.
    float total = 0;
    for (auto& x : actions_) {
        starts_.push_back(total);
        total += x->getDuration();
    }
    duration_ = total;
}

std::unique_ptr<Sequence> Sequence::create(std::vector<FinitePtr> a) {
    // Null children are dropped here, so the constructor and update() can dereference each one
    // without a check.
    a.erase(std::remove(a.begin(), a.end(), nullptr), a.end());
    return std::unique_ptr<Sequence>(new Sequence(std::move(a)));
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No child starts yet. Each starts when its turn comes and so reads the state the one before
    // it left.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Finished children were stopped in update() and later ones have not started, so only the
    // current one can need it.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
}

void Sequence::update(float t) {
    // Runs every child whose turn has come, finishing those the time has
    // passed, so a long frame never skips a child's final state.
    float now = t * duration_;
    // With children of 0.5 and 1 second and now = 0.7, the first gets 1 and is stopped, then the
    // second starts and gets 0.2, all in one call.
    while (current_ < actions_.size()) {
        auto& a = actions_[current_];
        float start = starts_[current_];
        float d = a->getDuration();
        // At t = 1 the wait is skipped, so rounding in starts_ cannot leave a last child out.
        if (now + static_cast<float>(kEps) < start && t < 1.f) break;
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (t >= 1.f || now + static_cast<float>(kEps) >= start + d) {
            a->update(1.f);
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->update(d > 0 ? (now - start) / d : 1.f);
        break;
    }
}

Spawn::Spawn(std::vector<FinitePtr> a) : ActionInterval(0), actions_(std::move(a)) {
    float m = 0;
    for (auto& x : actions_) m = std::max(m, x->getDuration());
    duration_ = m;
    finished_.assign(actions_.size(), false);
}

std::unique_ptr<Spawn> Spawn::create(std::vector<FinitePtr> a) {
    a.erase(std::remove(a.begin(), a.end(), nullptr), a.end());
    return std::unique_ptr<Spawn>(new Spawn(std::move(a)));
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    finished_.assign(actions_.size(), false);
    // All children read their start values before any of them changes the node.
    for (auto& a : actions_) a->startWithTarget(t);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
}

void Spawn::update(float t) {
    float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        float d = actions_[i]->getDuration();
        // A child ends at its own duration: with 1 and 2 seconds and now = 1.5, the first is
        // finished and the second gets 0.75. Zero-length children finish in the first update,
        // which keeps them out of the division below.
        if (t >= 1.f || d <= 0 || now + static_cast<float>(kEps) >= d) {
            actions_[i]->update(1.f);
            actions_[i]->stop();
            finished_[i] = true;
        } else {
            actions_[i]->update(now / d);
        }
    }
}

// The base is initialised before inner_, so the duration is read while the parameter still owns
// the action.
Repeat::Repeat(FinitePtr inner, unsigned times)
    : ActionInterval(inner->getDuration() * static_cast<float>(times)), inner_(std::move(inner)), times_(times) {}

std::unique_ptr<Repeat> Repeat::create(FinitePtr inner, unsigned times) {
    if (!inner) return nullptr;
    return std::unique_ptr<Repeat>(new Repeat(std::move(inner), times));
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    completed_ = 0;
    if (times_ > 0) inner_->startWithTarget(t);
}

void Repeat::stop() {
    if (completed_ < times_) inner_->stop();
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    // Progress counted in rounds: 3 times at t = 0.5 gives 1.5, so one round is closed and the
    // next is updated to 0.5.
    double cycles = t >= 1.f ? times_ : static_cast<double>(t) * times_;
    while (completed_ < times_ && cycles + kEps >= completed_ + 1.0) {
        inner_->update(1.f);
        inner_->stop();
        ++completed_;
        // Restarts only if a round is left. Start values are read afresh, so relative moves add up
        // from round to round.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_) inner_->update(static_cast<float>(cycles - completed_));
}

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<ActionInterval> inner) {
    if (!inner) return nullptr;
    return std::unique_ptr<RepeatForever>(new RepeatForever(std::move(inner)));
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    inner_->startWithTarget(t);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (inner_->isDone()) {
        // The excess carries over to keep the rhythm: a 1 second action at 1.02 goes on at 0.02.
        // It can be slightly negative because of kEps, and an excess longer than a whole round is
        // dropped.
        double over = inner_->getElapsed() - inner_->getDuration();
        if (over < 0 || over > inner_->getDuration()) over = 0;
        inner_->stop();
        inner_->startWithTarget(target_);
        inner_->step(0);  // time zero of the next round
        if (over > 0) inner_->step(static_cast<float>(over));
    }
}

EaseAction::EaseAction(std::unique_ptr<ActionInterval> inner) : ActionInterval(inner->getDuration()), inner_(std::move(inner)) {}

void EaseAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // The inner action is started but not stepped; its progress comes from this action's clock.
    inner_->startWithTarget(t);
}

void EaseAction::stop() { inner_->stop(); }

std::unique_ptr<EaseOut> EaseOut::create(std::unique_ptr<ActionInterval> inner, float rate) {
    if (!inner) return nullptr;
    return std::unique_ptr<EaseOut>(new EaseOut(std::move(inner), rate));
}

// With rate 2, t = 0.25 gives 0.5: a rate above 1 makes a fast start and a slow end.
void EaseOut::update(float t) { inner_->update(std::pow(t, 1.0f / rate_)); }

std::unique_ptr<EaseBackOut> EaseBackOut::create(std::unique_ptr<ActionInterval> inner) {
    if (!inner) return nullptr;
    return std::unique_ptr<EaseBackOut>(new EaseBackOut(std::move(inner)));
}

void EaseBackOut::update(float t) {
    constexpr float overshoot = 1.70158f;
    float u = t - 1;
    // Gives 0 at t = 0 and about 1.09 at t = 0.5, so the inner action sees values past 1 before it
    // settles at exactly 1.
    inner_->update(t >= 1.f ? 1.f : u * u * ((overshoot + 1) * u + overshoot) + 1);
}

// ---- instants ----------------------------------------------------------

std::unique_ptr<Show> Show::create() { return std::unique_ptr<Show>(new Show()); }
void Show::update(float) { target_->setVisible(true); }
std::unique_ptr<Hide> Hide::create() { return std::unique_ptr<Hide>(new Hide()); }
void Hide::update(float) { target_->setVisible(false); }
std::unique_ptr<Place> Place::create(Vec2 p) { return std::unique_ptr<Place>(new Place(p)); }
void Place::update(float) { target_->setPosition(pos_); }
std::unique_ptr<RemoveSelf> RemoveSelf::create() { return std::unique_ptr<RemoveSelf>(new RemoveSelf()); }
void RemoveSelf::update(float) { target_->removeFromParent(); }
std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> fn) { return std::unique_ptr<CallFunc>(new CallFunc(std::move(fn))); }
void CallFunc::update(float) {
    if (fn_) fn_();
}

// ---- manager -----------------------------------------------------------

ActionManager& ActionManager::get() {
    static ActionManager m;
    return m;
}

Action* ActionManager::addAction(ActionPtr action, Node* target) {
    Action* raw = action.get();
    action->startWithTarget(target);
    Entry e{target, std::move(action)};
    // An action added from inside a step waits in added_, so the running loop does not reach it
    // and its first step comes in the next frame.
    if (stepping_) added_.push_back(std::move(e));
    else entries_.push_back(std::move(e));
    return raw;
}

// Only marks the entry, since an action may remove itself while its own step() is running. stop()
// is not called, and the pointer is compared but not dereferenced.
void ActionManager::removeAction(Action* a) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (!e.dead && e.action.get() == a) e.dead = true;
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (e.target == target) e.dead = true;
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (!e.dead && e.target == target && e.action->getTag() == tag) {
                // Ends at the first live match; others with the same tag keep running.
                e.dead = true;
                return;
            }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

// Counts actions on paused nodes and those still waiting in added_ as well.
size_t ActionManager::numberOfRunningActions(const Node* target) const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (!e.dead && e.target == target) ++n;
    return n;
}

bool ActionManager::hasActionsToStep() const {
    for (auto* list : {&entries_, &added_})
        for (auto& e : *list)
            if (!e.dead && !e.target->isPausedByScene()) return true;
    return false;
}

void ActionManager::step(float dt) {
    stepping_ = true;
    // Stays true when nothing is stepped at all.
    onlyAmbient_ = true;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        Node* target = entries_[i].target;
        if (target->isPausedByScene()) continue;
        // Keep the node alive while its action runs: a RemoveSelf or a
        // callback may drop the last reference.
        target->retain();
        Action* a = entries_[i].action.get();
        if (!a->isAmbient()) onlyAmbient_ = false;
        a->step(dt);
        // An action removed during its own step is already dead and gets no stop().
        if (!entries_[i].dead && a->isDone()) {
            entries_[i].dead = true;
            a->stop();
        }
        // May destroy the node, so it comes after the last use of target.
        target->release();
    }
    stepping_ = false;
    // Actions are freed only now, when none of them can still be on the call stack of the loop.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }), entries_.end());
    // Actions added and removed within the same step are dropped here.
    for (auto& e : added_)
        if (!e.dead) entries_.push_back(std::move(e));
    added_.clear();
}

// Frees the actions at once instead of marking them, so it belongs outside step().
void ActionManager::clear() {
    entries_.clear();
    added_.clear();
}

// Includes dead entries that have not been swept yet.
size_t ActionManager::size() const { return entries_.size() + added_.size(); }

}  // namespace engine
