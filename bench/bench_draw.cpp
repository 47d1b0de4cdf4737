// Drawing alone, headless, on the renderer a run would get (the accelerated one off-screen, or the
// software fallback with SDL_RENDER_DRIVER=software): the main menu, a run with 300 enemies around
// the figure, the starchart of 300 entries and the upgrade screen, at 1280x720 and 1920x1080. Each
// case also times a "fill limit" frame on the same renderer in the same run (a clear and one copy of
// a full-screen texture): xFill, a frame's cost in fill-limit frames, is the figure to watch, as it
// holds across machines and loads where milliseconds do not.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/game_bench_setup.h"
#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/render/display.h"
#include "game/enemies/basic_enemy.h"
#include "game/menu/main_menu_manager.h"

using namespace engine;
using namespace dashlight;

namespace {

enum Case { kMenu = 0, kRun300 = 1, kStarchart = 2, kUpgrades = 3 };

// Brings the world to the case's screen; false (benchmark skipped) when it cannot.
bool setUp(benchmark::State& state, World& world, int which) {
    Log::instance().setEcho(false);
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) world.frame(1.0 / 60);
    };
    if (which == kRun300) {
        Player* player = dashlight::bench::startGameScene(state, world);
        if (!player) return false;
        const char* kinds[] = {"Wisp", "Brute", "Dart"};
        Vec2 p = player->transform().position().xy();
        for (int i = 0; i < 300; ++i) {
            float angle = static_cast<float>(i) * 2.399963f;
            float d = 1.5f + 13.5f * std::sqrt(static_cast<float>(i + 1) / 300.0f);
            Vec3 at{p.x + std::cos(angle) * d, p.y + std::sin(angle) * d, 0};
            if (GameObject* o = world.instantiate(TemplateRef{kinds[i % 3]}, at))
                if (auto* e = o->getComponent<BasicEnemy>()) e->Initialize();
        }
        for (int i = 0; i < 90; ++i) {
            player->invulTimer = 1e9f;
            player->health = Player::maxHealth;
            world.frame(1.0 / 60);
        }
        return true;
    }
    std::vector<std::string> errors;
    if (!setupGame(defaultAssetsDir(), world, errors)) {
        state.SkipWithError(errors.empty() ? "setup failed" : errors[0].c_str());
        return false;
    }
    if (which == kUpgrades) {
        world.scenes().loadScene(GameManager::UPGRADESCENE);
        run(60);
        return true;
    }
    world.scenes().loadScene(GameManager::MAINMENU);
    run(2);
    if (which == kStarchart) {
        GameManager* gm = GameManager::GetGameManager;
        if (!gm) {
            state.SkipWithError("no game manager");
            return false;
        }
        gm->StarchartData.clear();
        for (int i = 0; i < 300; ++i) {
            float angle = static_cast<float>(i) * 2.399963f;
            float d = 14.0f * std::sqrt(static_cast<float>(i + 1) / 300.0f);
            StarchartObjectData e;
            e.x = std::cos(angle) * d;
            e.y = std::sin(angle) * d;
            e.ObjectType = static_cast<StarchartObject>(i % 4);
            gm->StarchartData.push_back(e);
        }
        world.scenes().loadScene(GameManager::MAINMENU);
        run(2);
        auto menus = world.findAll<MainMenuManager>();
        if (menus.empty()) {
            state.SkipWithError("no main menu");
            return false;
        }
        menus.front()->ToggleStarchart();
    }
    run(60);
    return true;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_DrawFrame(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = width * 9 / 16;
    Context context;
    Display display(context);
    DisplayOptions o = DisplayOptions::headlessAt(width, height);
    std::string err;
    if (!display.open(o, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    World world(context);
    if (!setUp(state, world, which)) return;
    // The first frames make the textures and the text; the measured ones reuse them.
    for (int i = 0; i < 3; ++i) display.render(world);
    std::vector<double> fill;
    for (int i = 0; i < 30; ++i) fill.push_back(display.fillLimitFrame());
    for (auto _ : state) display.render(world);
    for (int i = 0; i < 30; ++i) fill.push_back(display.fillLimitFrame());
    // The median of the measured frames' own times (the display's steady-clock timing; the last
    // ones drawn are the measured ones, the warm-up frames come before).
    double drawMs = display.drawTimes().summary(static_cast<size_t>(state.iterations())).lastMedianMs;
    double fillMs = median(fill);
    state.SetLabel(display.rendererName());
    state.counters["drawMs"] = drawMs;
    state.counters["fillMs"] = fillMs;
    state.counters["xFill"] = fillMs > 0 ? drawMs / fillMs : 0;
}
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"screen", "width"})
    ->ArgsProduct({{kMenu, kRun300, kStarchart, kUpgrades}, {1280, 1920}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
