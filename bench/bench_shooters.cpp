// One frame of the game scene with a cloud of bullets: the shipped scene and bullet template, bullets
// spread around the figure with a speed of 0 (they do all a flying bullet does each frame, but the
// count stays put however long the run), and a ring of stars they look for under them every frame.
// The figure is kept invulnerable, so bullets pass through it and the run goes on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "game/enemies/bullet.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/player/player.h"
#include "bench/game_bench_setup.h"

using namespace engine;
using namespace dashlight;

namespace {

void BM_GameFrameWithBullets(benchmark::State& state) {
    World world;
    Player* player = dashlight::bench::startGameScene(state, world);
    if (!player) return;

    const Vec2 p = player->transform().position().xy();
    // Stars on a ring well outside the cloud: every bullet still looks for them each frame.
    for (int i = 0; i < 12; ++i) {
        GameObject* star = world.createObject("Star");
        star->setTag("Star");
        star->setLayer(Layers::add("Stars"));
        Vec2 at = p + Vec2(14, 0).rotated(30.0f * static_cast<float>(i));
        star->transform().setPosition(Vec3(at));
        star->addComponent<Collider>()->setRadius(0.5f);
    }

    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * 2.399963f;  // golden angle: an even spread
        const float d = 0.5f + 9.0f * std::sqrt(static_cast<float>(i + 1) / static_cast<float>(count));
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        if (GameObject* o = world.instantiate(TemplateRef{"WasterBullet"}, Vec3(p + dir * d)))
            if (auto* b = o->getComponent<Bullet>()) {
                b->velocityVector = dir;
                b->vel = 0;
            }
    }
    auto keepAlive = [&] {
        player->invulTimer = 1e9f;
        player->health = Player::maxHealth;
    };
    for (int i = 0; i < 10; ++i) {
        keepAlive();
        world.frame(1.0 / 60);
    }
    for (auto _ : state) {
        keepAlive();
        world.frame(1.0 / 60);
    }
    state.counters["bullets"] = static_cast<double>(world.findAll<Bullet>().size());
    // Seconds of frame per bullet: flat when the cost grows in proportion to the cloud.
    state.counters["perBullet"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameFrameWithBullets)
    ->ArgName("bullets")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
