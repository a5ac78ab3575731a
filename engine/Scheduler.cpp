/*
 * Advances keyed timers and per-frame node updates by the frame time. Cancelling during a pass
 * only marks a timer dead or blanks an update slot, and additions wait in side lists, so a
 * callback may schedule or cancel while the pass runs; each pass then sweeps and merges at its
 * end. Both passes share one stepping flag, so a timer set from an update sits in the side list
 * until the end of the next stepTimers().
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"

namespace engine {

namespace {
// Frame times add up in floating point; a deadline reached within this margin counts as reached.
constexpr double kEps = 1e-6;
}  // namespace

Scheduler& Scheduler::get() {
    static Scheduler s;
    return s;
}

void Scheduler::schedule(std::function<void(float)> fn, Node* target, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    // Scheduling a key that is already pending keeps the pending timer (only
    // its interval changes), so a second tap does not push the first one's callback back.
    for (auto* list : {&timers_, &added_})
        for (auto& old : *list)
            if (!old->dead && old->target == target && old->key == key) {
                // The new fn, repeat and delay are dropped here, and the time already counted
                // stays.
                old->interval = interval;
                return;
            }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    // Without a delay the first call comes after one interval; with one, it comes after the delay
    // and the interval counts from there.
    t->useDelay = delay > 0;
    if (stepping_) added_.push_back(std::move(t));
    else timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (!t->dead && t->target == target && t->key == key) t->dead = true;
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (!t->dead && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (t->target == target) t->dead = true;
    unscheduleUpdate(target);
}

void Scheduler::scheduleUpdate(Node* target) {
    if (std::find(updates_.begin(), updates_.end(), target) != updates_.end()) return;
    if (std::find(updatesAdded_.begin(), updatesAdded_.end(), target) != updatesAdded_.end()) return;
    (stepping_ ? updatesAdded_ : updates_).push_back(target);
}

void Scheduler::unscheduleUpdate(const Node* target) {
    // Blanked, not erased, because stepUpdates() may be walking this list by index; it drops the
    // empty slots when it finishes.
    for (auto& n : updates_)
        if (n == target) n = nullptr;
    updatesAdded_.erase(std::remove(updatesAdded_.begin(), updatesAdded_.end(), target), updatesAdded_.end());
}

// Returns false when the timer is finished.
bool Scheduler::fire(Timer& t, double dt) {
    // The first step after scheduling only starts the clock: its dt is not counted, and elapsed
    // moves from -1 to 0.
    if (t.elapsed < 0) {
        t.elapsed = 0;
        return true;
    }
    t.elapsed += dt;
    bool forever = t.repeat == kRepeatForever;
    if (t.useDelay) {
        if (t.elapsed + kEps < t.delay) return true;
        t.useDelay = false;
        t.elapsed -= t.delay;
        t.executed++;
        ++calls_;
        t.fn(static_cast<float>(t.delay));
        // The callback may have unscheduled its own timer; the object still exists then, as
        // erasing waits for the end of the pass.
        if (t.dead) return false;
        // repeat counts the calls after the first, so 0 runs once and 2 runs three times; the
        // delayed call counts as the first.
        if (!forever && t.executed > t.repeat) return false;
    }
    double interval = t.interval > 0 ? t.interval : t.elapsed;
    // A long frame makes up for missed calls: interval 0.5 with elapsed 1.2 calls twice and keeps
    // 0.2. An interval of 0 takes all elapsed time as one call, then leaves the loop.
    while (t.elapsed + kEps >= interval) {
        t.elapsed -= interval;
        // The margin can leave a tiny negative remainder, which the next step would take for a
        // timer not yet started.
        if (t.elapsed < 0) t.elapsed = 0;
        t.executed++;
        ++calls_;
        t.fn(static_cast<float>(interval));
        if (t.dead) return false;
        if (!forever && t.executed > t.repeat) return false;
        if (t.elapsed <= 0 || t.interval <= 0) break;
    }
    return true;
}

void Scheduler::stepTimers(float dt) {
    stepping_ = true;
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        if (t->dead) continue;
        if (t->target && t->target->isPausedByScene()) continue;
        if (!fire(*t, dt)) t->dead = true;
    }
    stepping_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return t->dead; }), timers_.end());
    for (auto& t : added_)
        if (!t->dead) timers_.push_back(std::move(t));
    added_.clear();
}

void Scheduler::stepUpdates(float dt) {
    stepping_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        Node* n = updates_[i];
        if (!n || n->isPausedByScene()) continue;
        ++calls_;
        n->update(dt);
    }
    stepping_ = false;
    updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
    for (Node* n : updatesAdded_) updates_.push_back(n);
    updatesAdded_.clear();
}

double Scheduler::secondsToNextCall() const {
    for (auto* list : {&updates_, &updatesAdded_})
        for (Node* n : *list)
            if (n && !n->isPausedByScene()) return 0;
    double soonest = std::numeric_limits<double>::infinity();
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list) {
            if (t->dead || (t->target && t->target->isPausedByScene())) continue;
            double left;
            if (t->elapsed < 0) left = 0;  // its time-zero frame
            else if (t->useDelay) left = t->delay - t->elapsed;
            else if (t->interval <= 0) left = 0;
            else left = t->interval - t->elapsed;
            // An overdue timer gives 0, not a negative wait; a delay of 0.5 with 0.2 elapsed gives
            // 0.3.
            soonest = std::min(soonest, std::max(0.0, left));
        }
    return soonest;
}

void Scheduler::clear() {
    timers_.clear();
    added_.clear();
    updates_.clear();
    updatesAdded_.clear();
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (!t->dead) ++n;
    return n;
}

}  // namespace engine
