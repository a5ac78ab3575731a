// The engine's one source of uniform 32-bit random values. Seedable so that
// headless runs and tests are repeatable.
#pragma once

#include <cstdint>
#include <limits>

namespace engine {

class Random {
public:
    static void seed(uint64_t s);
    static uint32_t next();  // uniform over [0, 2^32)
};

// Uniform random bit generator over Random, for std::shuffle.
struct RandomURBG {
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<uint32_t>::max(); }
    result_type operator()() { return Random::next(); }
};

}  // namespace engine
