#pragma once
// Shared start of the game-frame benchmarks: the shipped assets loaded, the game scene started and
// run for a few frames, the spawn clock emptied so the crowd a benchmark builds stays put.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/player/player.h"

namespace dashlight::bench {

// The figure of the started game scene, or null after marking the benchmark skipped.
inline Player* startGameScene(benchmark::State& state, engine::World& world) {
    engine::Log::instance().setEcho(false);
    std::vector<std::string> errors;
    if (!setupGame(defaultAssetsDir(), world, errors)) {
        state.SkipWithError(errors.empty() ? "setup failed" : errors[0].c_str());
        return nullptr;
    }
    world.scenes().loadScene(GameManager::GAMESCENE);
    for (int i = 0; i < 5; ++i) world.frame(1.0 / 60);
    GameManager* gm = GameManager::GetGameManager;
    Player* player = Player::GetPlayer;
    if (!gm || !player) {
        state.SkipWithError("the game scene has no game manager or no figure");
        return nullptr;
    }
    gm->enemySpawn.clear();
    return player;
}

}  // namespace dashlight::bench
