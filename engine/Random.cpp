/*
 * Keeps one shared 128-bit state that seed() replaces and next() advances; without a seed the
 * sequence starts from fixed words and is the same in each run.
 */
#include "engine/Random.h"

namespace engine {

namespace {
// splitmix64 seeding + xoshiro128**: small, fast, well distributed.
struct State {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};
State& state() {
    static State st;
    return st;
}
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie in 1 to 31, as a shift by 32 is undefined.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::seed(uint64_t seedValue) {
    uint64_t x = seedValue;
    uint64_t a = splitmix(x), b = splitmix(x);
    auto& s = state().s;
    s[0] = static_cast<uint32_t>(a);
    s[1] = static_cast<uint32_t>(a >> 32);
    s[2] = static_cast<uint32_t>(b);
    s[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero and yield nothing but zeros.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::next() {
    auto& s = state().s;
    uint32_t result = rotl(s[1] * 5, 7) * 9;
    // Saved before s[1] changes below.
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

}  // namespace engine
