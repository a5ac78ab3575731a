// What the jigsaw, the hexagon puzzle and the memory game share: repeated
// shuffles drawn from the engine's random source, uniform ranges over one
// 32-bit draw, and the applause burst of a finished picture.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/Node.h"
#include "engine/Random.h"

namespace playroom::puzzles {

// Shuffles [first, last) again and again: with a pass counter c from 1, a
// fresh draw r ends the passes once c > (r mod spread) + least, so the range
// is shuffled between `least` and `least + spread - 1` times.
template <class It>
int shufflePasses(It first, It last, uint32_t spread, uint32_t least) {
    engine::RandomURBG urbg;
    int passes = 0;
    for (uint32_t c = 1; c <= engine::Random::next() % spread + least; ++c) {
        std::shuffle(first, last, urbg);
        ++passes;
    }
    return passes;
}

// a + (b - a) * r / 2^32 for a fresh draw r: uniform in [a, b).
float uniformHalfOpen(float a, float b);
// a + (b - a) * r / (2^32 - 1) for a fresh draw r: uniform in [a, b].
float uniformClosed(float a, float b);

// The burst of a finished picture: "Toolcomplite.plist" particles at `at`,
// over everything else of the screen.
void addCompletionBurst(engine::Node* screen, engine::Vec2 at);

// Sounds of every puzzle move.
constexpr const char* kApplause = "effect_clap.mp3";
constexpr const char* kPutSound = "Put_Image.mp3";
constexpr const char* kWrongSound = "Sound_1.mp3";

}  // namespace playroom::puzzles
