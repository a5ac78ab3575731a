// The random player: N random events across the whole game (taps, drags,
// several fingers, the back key, background and foreground, waits), aimed
// mostly at what the running screen shows, with the game's invariants
// checked after every event. Deterministic for a seed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Types.h"

class AppDelegate;

namespace engine {
class Node;
}

namespace playroom::headless {

class Monkey {
public:
    struct Hooks {
        std::function<void()> frame;  // one 1/60 s frame
        std::function<void(engine::EventDispatcher::TouchPhase, int finger, float x, float y)> touch;  // world units
        AppDelegate* app = nullptr;
    };

    // verbose: also print the whole trace, each event as a `monkey` line.
    Monkey(uint64_t seed, bool verbose);

    // The trace sink while the monkey plays: watches for broken assets and
    // new screens (and prints the trace when verbose).
    void onTrace(double t, const std::string& kind, const std::string& details);

    // Plays `events` events. Prints a line per newly reached screen, the
    // first violation (seed, event, what broke) and the closing
    // "monkey: E events, S screens reached, V violations". 0, or 1 on a violation.
    int run(long long events, const Hooks& hooks);

    // The largest number of nodes a screen may hold at once.
    static int nodeBound(const std::string& screen);

private:
    struct Target {
        engine::Rect box;  // world units
        engine::Vec2 home; // where the node was first seen on this screen
    };

    uint64_t next();
    int uniform(int lo, int hi);  // inclusive
    float uniformf(float lo, float hi);
    bool chance(double p);

    void frames(int n);
    void touch(engine::EventDispatcher::TouchPhase phase, int finger, engine::Vec2 p);
    engine::Vec2 randomPoint();
    engine::Vec2 pointIn(const engine::Rect& r);
    engine::Vec2 aimedPoint(double aimed);

    // One random event; returns its description.
    std::string playOne();
    void liftHeldFingers(bool all);
    int leastOpenedPage();

    // Walks the running scene: targets, node count, pictures. Empty when fine.
    std::string checkScene();
    std::string checkState() const;
    void violation(const std::string& what);
    void sceneStarted(const std::string& screen);
    void note(const std::string& line);

    uint64_t seed_, rng_;
    bool verbose_;
    const Hooks* hooks_ = nullptr;
    long long event_ = 0;
    std::string firstViolation_;
    std::set<std::string> reached_;
    std::vector<std::string> newlyReached_;
    std::vector<Target> targets_;
    std::map<const engine::Node*, engine::Vec2> firstSeen_;
    std::set<std::string> picturesChecked_;
    std::map<std::string, int> mostNodes_;  // per screen, for the verbose summary
    std::map<int, engine::Vec2> held_;  // fingers left down across events
    bool sceneChanged_ = true;
    bool swipeLeft_ = true;
    // Pages of each chooser that have led somewhere, to steer swipes to new ones.
    std::map<std::string, std::map<int, long long>> opened_;
    std::string currentChooser_;
    int chooserPage_ = 0;
    double transitionSince_ = -1;
    const void* transitionTo_ = nullptr;  // the scene the fade leads to (compared, never used)
    bool launchIphone5_ = false;
};

}  // namespace playroom::headless
