// Loading a scene: the game scene and the main menu from their shipped files (read, checked, built,
// started), each load replacing the last, as a switch in the game does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "game/game_setup.h"

using namespace engine;

namespace {

void BM_SceneLoad(benchmark::State& state) {
    Log::instance().setEcho(false);
    World world;
    world.context().dataFolder().set(std::filesystem::temp_directory_path() / "dashlight-bench-scenes");
    std::vector<std::string> errors;
    if (!dashlight::setupGame(dashlight::defaultAssetsDir(), world, errors)) {
        state.SkipWithError(errors.empty() ? "setup failed" : errors[0].c_str());
        return;
    }
    const int scene = static_cast<int>(state.range(0));
    world.scenes().loadScene(scene);
    world.frame(1.0 / 60);
    for (auto _ : state) {
        world.scenes().loadScene(scene);
        world.frame(1.0 / 60);  // the switch happens at the end of the frame; the next frame starts it
        world.frame(1.0 / 60);
    }
    if (world.scenes().failed()) state.SkipWithError("the scene failed to load");
}
BENCHMARK(BM_SceneLoad)->ArgName("scene")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
