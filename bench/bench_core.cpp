// One frame of a busy world: 1,000 objects, each with a moving component, a Rigidbody and a circle
// trigger, bouncing inside a 40 x 40 square.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

// Half the side of the square: objects start between -20 and 20 on each axis and are turned back
// beyond that.
constexpr float kHalf = 20;

struct Wanderer : Component {
    Rigidbody* rb = nullptr;
    int touching = 0;
    // onUpdate() uses this pointer without a null check, so the object must have its Rigidbody by
    // the time it starts.
    void onStart() override { rb = gameObject().getComponent<Rigidbody>(); }
    void onUpdate() override {
        Vec2 p = transform().position().xy();
        Vec2 v = rb->velocity();
        // Only outward movement is reversed. An object at 20.05 moving at 3 turns to -3; if it is
        // still outside on the next frame, it keeps heading in instead of flipping again.
        if ((p.x > kHalf && v.x > 0) || (p.x < -kHalf && v.x < 0)) v.x = -v.x;
        if ((p.y > kHalf && v.y > 0) || (p.y < -kHalf && v.y < 0)) v.y = -v.y;
        rb->setVelocity(v);
    }
    void onContactBegin(Collider&) override { ++touching; }
    void onContactEnd(Collider&) override { --touching; }
};

void populate(World& world, int count) {
    // The fixed seed restarts the same number sequence for each world, so runs measure comparable
    // work.
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result is at least 0 and below 1. A value
        // of 0.75 becomes coordinate 0.75 * 40 - 20 = 10.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.createObject("mover");
        o->transform().setPosition(Vec2(next() * 2 * kHalf - kHalf, next() * 2 * kHalf - kHalf));
        o->addComponent<Collider>()->setRadius(0.5f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setVelocity({next() * 8 - 4, next() * 8 - 4});
        o->addComponent<Wanderer>();
    }
}

void BM_WorldFrame(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);  // settle: starts run, contacts exist
    for (auto _ : state) world.frame(1.0 / 60);
    // Read once after the timed loop, so it reports the contacts of the final state, not an
    // average.
    state.counters["contacts"] = static_cast<double>(world.physics().contactCount());
}
BENCHMARK(BM_WorldFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One physics step on its own (a frame runs 0, 1 or 2 of them at 60 Hz).
void BM_PhysicsStep(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);
    // The warm-up uses whole frames, but only the physics step is timed.
    for (auto _ : state) world.physics().step(0.02f);
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapCircle(benchmark::State& state) {
    World world;
    populate(world, 1000);
    // The world stands still after this warm-up, so the timed queries all search one unchanging
    // layout.
    for (int i = 0; i < 60; ++i) world.frame(1.0 / 60);
    float x = 0;
    for (auto _ : state) {
        // Moves the centre along the line y = x / 2 so that successive queries differ. From 0, the
        // 55th step reaches about 20.35, and the next one restarts at -20.
        x = x > kHalf ? -kHalf : x + 0.37f;
        benchmark::DoNotOptimize(world.physics().overlapCircle({x, x * 0.5f}, 1.0f));
    }
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
