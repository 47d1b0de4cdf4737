/*
 * A seedable xoshiro256** generator with helpers for floats, integers and points on or in the unit
 * circle. The helpers draw from nextU64(), so the same seed and the same order of calls repeat the
 * same results.
 */
#include "engine/platform/random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random& Random::global() {
    static Random r(1);
    return r;
}

void Random::setSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    // Successive splitmix outputs differ, so the state can't be all zero, where the generator
    // would stay stuck, even for seed 0.
    for (auto& s : s_) s = splitmix(x);
}

uint64_t Random::nextU64() {  // xoshiro256**
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float Random::value() {
    // 2^24 + 1 steps over [0, 1]: both ends are reachable.
    uint64_t v = nextU64() % 16777217ULL;
    return static_cast<float>(static_cast<double>(v) / 16777216.0);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can overflow an int. b is excluded: range(3, 6) gives 3, 4
    // or 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(nextU64() % span));
}

Vec2 Random::insideUnitCircle() {
    float angle = range(0.0f, 2 * kPi);
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vec2 Random::onUnitCircle() {
    float angle = range(0.0f, 2 * kPi);
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace engine
