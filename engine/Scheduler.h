// Timers and per-frame updates. A timer's first frame after it was set up
// counts as its start (time zero), the same rule the actions follow, so a
// callback 0.5 s after a tap and a 0.5 s action started by the same tap end
// in the same frame.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    static Scheduler& get();

    // A key already pending on the target keeps its timer (only the interval changes).
    void schedule(std::function<void(float)> fn, Node* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(const Node* target);
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);

    void stepTimers(float dt);
    void stepUpdates(float dt);
    // Seconds of frame time until a callback is due: 0 when one runs in the
    // very next frame (a per-frame update, a timer at its time zero or one
    // repeating every frame), infinity when none is pending. Timers of
    // replaced scenes do not count.
    double secondsToNextCall() const;
    // Callbacks run (timers and per-frame updates) since the process started.
    unsigned long long callsMade() const { return calls_; }
    void clear();
    size_t timerCount() const;

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        unsigned repeat;
        double delay;
        double elapsed = -1;  // -1: not yet started
        unsigned executed = 0;
        bool useDelay;
        bool dead = false;
    };
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Timer>> added_;
    std::vector<Node*> updates_;
    std::vector<Node*> updatesAdded_;
    bool stepping_ = false;
    unsigned long long calls_ = 0;
    bool fire(Timer& t, double dt);
};

}  // namespace engine
