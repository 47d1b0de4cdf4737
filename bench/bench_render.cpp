// One rendered frame on the headless surface at 1280x720 (the accelerated renderer off-screen, or the
// software fallback with SDL_RENDER_DRIVER=software): 2,000 sprites in the world and
// 200 widgets on a canvas, as a busy moment of the game might have.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/art/game_sprites.h"

using namespace engine;

namespace {

// The display and the world are both built from the context, so it must stay declared before them;
// members are built in this order and destroyed in reverse.
struct Scene {
    Context context;
    Display display{context};
    World world{context};

    explicit Scene(int sprites, int widgets) {
        // The shapes are the game's.
        dashlight::registerGameSprites(context.sprites());
        DisplayOptions o = DisplayOptions::headlessAt(1280, 720);
        std::string err;
        // A failed open leaves the world empty and the message in err unread, so whoever builds a
        // Scene must check display.isOpen() before rendering.
        if (!display.open(o, &err)) return;
        GameObject* cam = world.createObject("Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>()->orthographicSize = 5;

        // The fixed seed repeats the same sequence on every run, so timings compare like with
        // like. The top 24 bits of the state fit a float exactly and give values from 0 up to but
        // not including 1: the first call makes the state 1025555898, which shifts to 4006077 and
        // returns about 0.239. Each sprite takes seven values before the widgets take theirs, so
        // the sprite count also changes the widget layout.
        uint32_t seed = 7;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        const char* shapes[] = {"sprites/glow", "sprites/disc", "sprites/ring", "sprites/star-small",
                                "sprites/hexagon", "sprites/triangle", "sprites/star-large", "sprites/diamond"};
        for (int i = 0; i < sprites; ++i) {
            GameObject* o2 = world.createObject("Sprite");
            o2->transform().setPosition({(rnd() - 0.5f) * 18, (rnd() - 0.5f) * 10, 0});
            o2->transform().setRotation(rnd() * 360);
            float s = 0.2f + rnd() * 0.8f;
            o2->transform().setLocalScale({s, s, 1});
            auto* r = o2->addComponent<SpriteRenderer>();
            int k = i % 8;
            r->sprite = {shapes[k]};
            r->additive = k == 0 || k == 3 || k == 6;
            r->color = {0.4f + rnd() * 0.6f, 0.4f + rnd() * 0.6f, 1, 0.6f + rnd() * 0.4f};
            // Eight shapes against five orders repeat only after 40 sprites, so each shape lands
            // in every order: the glow at i = 0, 8, 16, 24, 32 gets 0, 3, 1, 4, 2.
            r->orderInLayer = i % 5;
        }

        GameObject* canvasObj = world.createObject("Canvas");
        canvasObj->addComponent<Canvas>()->referenceResolution = {1080, 1920};
        for (int i = 0; i < widgets; ++i) {
            GameObject* w = world.createObject("Widget", canvasObj);
            UIRect::of(*w).anchorAt({rnd(), rnd()}, {}, {60 + rnd() * 120, 40 + rnd() * 60});
            // The four kinds take equal turns, so 200 widgets give 50 of each.
            switch (i % 4) {
                case 0: {
                    auto* img = w->addComponent<Image>();
                    img->sprite = {"sprites/panel"};
                    img->type = ImageType::Sliced;
                    img->color = {0.1f, 0.15f, 0.3f, 0.8f};
                    break;
                }
                case 1: {
                    auto* img = w->addComponent<Image>();
                    img->sprite = {"sprites/icon-play"};
                    w->addComponent<Button>();
                    break;
                }
                case 2: {
                    auto* t = w->addComponent<Text>();
                    // Each text widget gets its own string, so none can share another's: i = 2
                    // reads "Score 74" at size 48, i = 6 "Score 222" at size 28.
                    t->text = "Score " + std::to_string(i * 37);
                    t->fontSize = 28 + static_cast<float>(i % 3) * 10;
                    break;
                }
                default: {
                    auto* img = w->addComponent<Image>();
                    img->sprite = {"sprites/ring"};
                    img->type = ImageType::Filled;
                    // Only i % 4 == 3 gets here, so i % 8 is 3 or 7 and the two fill methods
                    // alternate.
                    img->fillMethod = i % 8 == 3 ? FillMethod::Radial360 : FillMethod::Horizontal;
                    img->fillAmount = 0.3f + rnd() * 0.6f;
                    break;
                }
            }
        }
        // The first frame makes the textures and the text; the measured frames reuse them.
        display.render(world);
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!scene.display.isOpen()) {
        state.SkipWithError("no headless surface");
        return;
    }
    // Only drawing is timed: the loop never calls world.frame, and the scene is built before it
    // starts.
    for (auto _ : state) scene.display.render(scene.world);
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["widgets"] = static_cast<double>(state.range(1));
}
// The pairs are sprites, then widgets: the full load, a quarter of it, and each half alone, which
// shows what either contributes.
BENCHMARK(BM_RenderFrame)->Args({2000, 200})->Args({500, 50})->Args({0, 200})->Args({2000, 0})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
