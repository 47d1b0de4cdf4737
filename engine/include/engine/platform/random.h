#pragma once
// One seeded random source for the whole game. Our own generator and conversions, so a seed gives
// the same draws on every machine and standard library.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Random {
public:
    static Random& global();
    explicit Random(uint64_t seed = 1) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    uint64_t nextU64();
    // Uniform in [0, 1], both ends possible.
    float value();
    // Uniform in [a, b]; either end may come out.
    float range(float a, float b);
    // Uniform integer in [a, b): b is never returned (a when b <= a).
    int range(int a, int b);
    // A point inside the unit disc.
    Vec2 insideUnitCircle();
    // A unit vector in a uniform direction.
    Vec2 onUnitCircle();
    // State for the summary hash.
    uint64_t state() const { return s_[0] ^ s_[1] ^ s_[2] ^ s_[3]; }

private:
    uint64_t seed_ = 1;
    uint64_t s_[4]{};
};

}  // namespace engine
