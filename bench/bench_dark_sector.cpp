// One frame of the game scene with a starchart full of grown dark-sector enemies: the shipped scene
// and templates, the run start rebuilding the record (every area open and grown), the spawn clock
// held so the count stays put. The areas are wide circles that overlap each other, the enemies and
// the figure, so this is the case where their contacts cost. Three layouts: the record spread over the
// figure's neighbourhood (a disc of the same size for every count, so a bigger crowd is also a denser
// one), packed into a small patch where every area overlaps every other, and spread at the density of
// 30 enemies in that neighbourhood whatever the count (the disc grows with the crowd), where each area
// meets as many others at every count and the frame should grow with the count alone.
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
#include "game/enemies/filler.h"
#include "game/enemies/stalker.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/player/player.h"

using namespace engine;
using namespace dashlight;

namespace {

void BM_GameFrameWithDarkSectors(benchmark::State& state) {
    Log::instance().setEcho(false);
    const int count = static_cast<int>(state.range(0));
    const int layout = static_cast<int>(state.range(1));  // 0 spread, 1 packed, 2 even density
    World world;
    std::vector<std::string> errors;
    if (!setupGame(defaultAssetsDir(), world, errors)) {
        state.SkipWithError(errors.empty() ? "setup failed" : errors[0].c_str());
        return;
    }
    // The record the run start rebuilds: stalkers and fillers alternating, on a golden-angle spread.
    world.scenes().loadScene(GameManager::MAINMENU);
    world.frame(1.0 / 60);
    GameManager* gm = GameManager::GetGameManager;
    if (!gm) {
        state.SkipWithError("no game manager");
        return;
    }
    gm->StarchartData.clear();
    const float reach = layout == 1   ? 3.0f
                        : layout == 2 ? 12.0f * std::sqrt(static_cast<float>(count) / 30.0f)
                                      : 12.0f;
    for (int i = 0; i < count; ++i) {
        float angle = static_cast<float>(i) * 2.399963f;
        float d = reach * std::sqrt(static_cast<float>(i + 1) / static_cast<float>(count));
        StarchartObjectData e;
        e.x = std::cos(angle) * d;
        e.y = std::sin(angle) * d;
        e.ObjectType = i % 2 ? StarchartObject::Filler : StarchartObject::Stalker;
        gm->StarchartData.push_back(e);
    }
    world.scenes().loadScene(GameManager::GAMESCENE);
    for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);
    Player* player = Player::GetPlayer;
    if (!player) {
        state.SkipWithError("the game scene has no figure");
        return;
    }
    gm->enemySpawn.clear();
    // The figure in the middle of it all, kept alive and standing.
    auto keepAlive = [&] {
        player->invulTimer = 1e9f;
        player->health = Player::maxHealth;
        player->transform().setPosition(Vec3{0, 0, 0});
    };
    for (int i = 0; i < 240; ++i) {  // past the areas' growth
        keepAlive();
        world.frame(1.0 / 60);
    }
    for (auto _ : state) {
        keepAlive();
        world.frame(1.0 / 60);
    }
    state.counters["stalkers"] = static_cast<double>(world.findAll<Stalker>().size());
    state.counters["fillers"] = static_cast<double>(world.findAll<Filler>().size());
    state.counters["contacts"] = static_cast<double>(world.physics().contactCount());
}
BENCHMARK(BM_GameFrameWithDarkSectors)
    ->ArgNames({"enemies", "layout"})
    ->Args({30, 0})
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({30, 1})
    ->Args({100, 1})
    ->Args({100, 2})
    ->Args({300, 2})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
