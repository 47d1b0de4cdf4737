// Finding objects by name and by tag in a world of a few thousand objects: a busy late-game scene
// with many enemies and shots, a few named objects among them and one that bears the player's tag.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// count objects: every eighth an "Enemy" with two children, the rest "Shot"s, with a named object
// every 100 and the player made last, the worst place for a walk to find it.
void populate(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.createObject(i % 100 == 0 ? "Named" + std::to_string(i) : "Shot");
        if (i % 8 == 0) {
            o->setTag("Enemy");
            world.createObject("Hull", o);
            world.createObject("Gun", o)->setActive(false);
        } else {
            o->setTag("Shot");
        }
    }
    world.createObject("Player")->setTag("Player");
}

std::vector<std::string> namesToFind(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; i += 100) names.push_back("Named" + std::to_string(i));
    names.push_back("Player");
    names.push_back("Nobody");
    return names;
}

void BM_FindByName(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    std::vector<std::string> names = namesToFind(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.find(names[i]));
        if (++i == names.size()) i = 0;
    }
}
BENCHMARK(BM_FindByName)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_FindByPath(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world.find("Named3200/Hull"));
}
BENCHMARK(BM_FindByPath)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world.findWithTag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_FindAllWithTag(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world.findAllWithTag("Enemy"));
}
BENCHMARK(BM_FindAllWithTag)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Objects coming and going while the index is kept: make one tagged, named object, rename it and
// destroy it again.
void BM_CreateRenameDestroy(benchmark::State& state) {
    World world;
    populate(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GameObject* o = world.createObject("Spark");
        o->setTag("Shot");
        o->setName("Ember");
        world.destroy(o);
        world.flushDestroyed();
    }
}
BENCHMARK(BM_CreateRenameDestroy)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
