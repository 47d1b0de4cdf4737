// One frame of the game scene with a crowd around the figure: the shipped scene and enemy templates,
// 300 live enemies spread around it, the spawn clock held so the count stays put. Two cases: the
// crowd standing where it came (spread out), and the crowd homing in until it is one heap on the
// figure, where every enemy touches every other (the worst case for contacts). The figure is kept
// invulnerable, so the run goes on while they press in.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/player/player.h"
#include "bench/game_bench_setup.h"

using namespace engine;
using namespace dashlight;

namespace {

void BM_GameFrameWithEnemies(benchmark::State& state) {
    World world;
    Player* player = dashlight::bench::startGameScene(state, world);
    if (!player) return;

    const int count = static_cast<int>(state.range(0));
    const bool homing = state.range(1) != 0;
    const char* kinds[] = {"Wisp", "Brute", "Dart"};
    Vec2 p = player->transform().position().xy();
    for (int i = 0; i < count; ++i) {
        float angle = static_cast<float>(i) * 2.399963f;  // golden angle: an even spread
        float d = 1.5f + 13.5f * std::sqrt(static_cast<float>(i + 1) / static_cast<float>(count));
        Vec3 at{p.x + std::cos(angle) * d, p.y + std::sin(angle) * d, 0};
        if (GameObject* o = world.instantiate(TemplateRef{kinds[i % 3]}, at))
            if (auto* e = o->getComponent<BasicEnemy>()) {
                e->Initialize();
                e->IsMove = homing;
            }
    }
    auto keepAlive = [&] {
        player->invulTimer = 1e9f;
        player->health = Player::maxHealth;
    };
    for (int i = 0; i < 90; ++i) {  // past the spawn-in second
        keepAlive();
        world.frame(1.0 / 60);
    }
    for (auto _ : state) {
        keepAlive();
        world.frame(1.0 / 60);
    }
    state.counters["enemies"] = static_cast<double>(world.findAll<BasicEnemy>().size());
    // Seconds of frame per enemy: flat when the cost grows in proportion to the crowd.
    state.counters["perEnemy"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["contacts"] = static_cast<double>(world.physics().contactCount());
}
BENCHMARK(BM_GameFrameWithEnemies)
    ->ArgNames({"enemies", "homing"})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({100, 1})
    ->Args({300, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
