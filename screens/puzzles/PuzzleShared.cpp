#include "screens/puzzles/PuzzleShared.h"

#include "engine/Particles.h"

namespace playroom::puzzles {

namespace {
constexpr double kTwoTo32 = 4294967296.0;
}  // namespace

float uniformHalfOpen(float a, float b) {
    double r = engine::Random::next();
    // Worked in double because a float cannot hold every 32-bit value; a 0, b 10 and r 2147483648
    // give 5.
    return static_cast<float>(a + (static_cast<double>(b) - a) * r / kTwoTo32);
}

float uniformClosed(float a, float b) {
    double r = engine::Random::next();
    // The divisor is the largest draw, so r 4294967295 gives b.
    return static_cast<float>(a + (static_cast<double>(b) - a) * r / (kTwoTo32 - 1));
}

void addCompletionBurst(engine::Node* screen, engine::Vec2 at) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create("Toolcomplite.plist");
    burst->setPosition(at);
    // Gone once it has fallen, so a solved puzzle left open costs nothing.
    burst->setAutoRemoveOnFinish(true);
    screen->addChild(burst, 100);
}

}  // namespace playroom::puzzles
