#include "screens/puzzles/PuzzleShared.h"

namespace playroom::puzzles {

namespace {
constexpr double kTwoTo32 = 4294967296.0;
}  // namespace

float uniformHalfOpen(float a, float b) {
    double r = engine::Random::next();
    return static_cast<float>(a + (static_cast<double>(b) - a) * r / kTwoTo32);
}

float uniformClosed(float a, float b) {
    double r = engine::Random::next();
    return static_cast<float>(a + (static_cast<double>(b) - a) * r / (kTwoTo32 - 1));
}

}  // namespace playroom::puzzles
