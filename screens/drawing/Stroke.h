// Where a finger's move leaves its dabs: one unit apart, from the current
// point back towards the previous one, so a fast stroke is a solid line.
#pragma once

#include <vector>

#include "engine/Types.h"

namespace playroom::drawing {

enum class StrokeEnd {
    // i = 0, 1, ... while i <= length: a move of length 0 still leaves one dab.
    Inclusive,
    // while i < length: a move of length 0 leaves none.
    Exclusive,
};

inline std::vector<engine::Vec2> dabPoints(engine::Vec2 current, engine::Vec2 previous, StrokeEnd end) {
    std::vector<engine::Vec2> dabs;
    float d = current.distance(previous);
    if (d == 0) {
        if (end == StrokeEnd::Inclusive) dabs.push_back(current);
        return dabs;
    }
    for (int i = 0; end == StrokeEnd::Inclusive ? static_cast<float>(i) <= d : static_cast<float>(i) < d; ++i)
        dabs.push_back(current + (previous - current) * (static_cast<float>(i) / d));
    return dabs;
}

}  // namespace playroom::drawing
