/*
 * Folds a world into one 64-bit number, so that two states can be compared by a single value.
 * Objects go in by list order, leaving out destroyed and cosmetic ones, and the global random
 * state is mixed in last.
 */
#include "engine/core/state_hash.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/platform/random.h"

namespace engine {

namespace {
struct Fnv {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ULL;
        }
    }
    // Keeps steps of 1/1024 and cuts toward zero: 0.5 becomes 512, and 0.0005 becomes 0.
    void f(float v) {
        // Round away the last bits so -0 and tiny noise don't matter; positions are what we compare.
        int32_t q = static_cast<int32_t>(v * 1024.0f);
        bytes(&q, sizeof q);
    }
    void s(const std::string& str) { bytes(str.data(), str.size()); }
};
}  // namespace

uint64_t stateHash(const World& world) {
    Fnv h;
    for (auto& o : world.objects()) {
        if (o->destroyed() || o->cosmetic()) continue;
        h.s(o->name());
        bool active = o->activeInHierarchy();
        h.bytes(&active, 1);
        Vec3 p = o->transform().position();
        h.f(p.x);
        h.f(p.y);
        h.f(o->transform().rotation());
        uint32_t n = static_cast<uint32_t>(o->components().size());
        // Only the number of components counts, not their fields.
        h.bytes(&n, sizeof n);
    }
    uint64_t r = Random::global().state();
    h.bytes(&r, sizeof r);
    return h.h;
}

}  // namespace engine
