// The drawing path: frame-time figures, big sprites drawn by their visible part, culling at the
// view's edge, and the software renderer's scaled copies, on the accelerated renderer off-screen and
// on the software fallback.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/draw_times.h"
#include "render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/art/game_sprites.h"
#include "ui/font_library.h"

using namespace engine;

namespace {

TEST(DrawTimes, MediansOfTheWholeRunAndOfItsEnds) {
    DrawTimes none;
    EXPECT_EQ(none.summary().frames, 0u);
    EXPECT_EQ(none.summary().medianMs, 0);

    DrawTimes shortRun;  // fewer frames than the window: both ends are the whole run
    for (double ms : {3.0, 1.0, 2.0}) shortRun.add(ms);
    auto s = shortRun.summary(1000);
    EXPECT_EQ(s.frames, 3u);
    EXPECT_DOUBLE_EQ(s.medianMs, 2);
    EXPECT_DOUBLE_EQ(s.firstMedianMs, 2);
    EXPECT_DOUBLE_EQ(s.lastMedianMs, 2);
    EXPECT_DOUBLE_EQ(s.p95Ms, 3);

    DrawTimes growing;  // a run whose frames got slower: the ends tell
    for (int i = 0; i < 3000; ++i) growing.add(i < 1000 ? 1.0 : (i < 2000 ? 2.0 : 4.0));
    growing.add(100);  // one stall moves the 95th percentile, not the median
    s = growing.summary(1000);
    EXPECT_DOUBLE_EQ(s.firstMedianMs, 1);
    EXPECT_DOUBLE_EQ(s.lastMedianMs, 4);
    EXPECT_DOUBLE_EQ(s.medianMs, 2);
    EXPECT_DOUBLE_EQ(s.p95Ms, 4);
}

// A 200 x 100 headless surface looking at a black world 10 units high (10 pixels per unit, the
// origin at pixel (100, 50)), on the accelerated renderer or the forced software one.
class DrawPath : public ::testing::TestWithParam<bool> {
  protected:
    World w;
    Display display{w.context()};
    std::vector<uint32_t> px;
    int width = 0, height = 0;

    void SetUp() override {
        // The big soft glow is one of the game's sprites.
        dashlight::registerGameSprites(w.context().sprites());
        const bool software = GetParam();
        if (software) setenv("SDL_RENDER_DRIVER", "software", 1);
        DisplayOptions o = DisplayOptions::headlessAt(200, 100);
        std::string err;
        bool opened = display.open(o, &err);
        if (software) unsetenv("SDL_RENDER_DRIVER");
        ASSERT_TRUE(opened) << err;
        if (software) {
            ASSERT_EQ(display.rendererName(), "software");
        }
        GameObject* cam = w.createObject("Camera");
        cam->setTag("MainCamera");
        auto* c = cam->addComponent<Camera>();
        c->orthographicSize = 5;
        c->backgroundColor = Color::black();
    }
    SpriteRenderer* sprite(const char* name, Vec2 at, Vec2 size, float rotation = 0) {
        GameObject* o = w.createObject("Sprite");
        o->transform().setPosition(Vec3(at));
        o->transform().setRotation(rotation);
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = {name};
        r->size = size;
        r->color = Color::white();
        return r;
    }
    void draw() {
        display.render(w);
        ASSERT_TRUE(display.readPixels(px, width, height));
    }
    // The grey level (0..255) at a world point.
    int grey(Vec2 world) const {
        int x = static_cast<int>(100 + world.x * 10), y = static_cast<int>(50 - world.y * 10);
        return static_cast<int>((px[static_cast<size_t>(y) * width + x] >> 8) & 255);
    }
};

TEST_P(DrawPath, ABigSpriteDrawsItsVisiblePartWhereTheWholeWouldBe) {
    // The backdrop's case: a soft glow sixty units across, its centre off to the right. Its alpha
    // falls as (1 - r)^2.2 from the centre; a texel's shift in the clipped source shows as several
    // grey levels.
    sprite("sprites/glow-soft", {5, 0}, {60, 60});
    draw();
    struct Probe {
        Vec2 at;
        float r;  // distance from the glow's centre, in its radii
    };
    for (Probe p : {Probe{{3, 0}, 2 / 30.0f}, Probe{{0, 0}, 5 / 30.0f}, Probe{{-5, 0}, 10 / 30.0f},
                    Probe{{5, 4}, 4 / 30.0f}, Probe{{-9.5f, -4.5f}, std::hypot(14.5f, 4.5f) / 30.0f}}) {
        double expected = std::pow(1 - p.r, 2.2) * 255;
        EXPECT_NEAR(grey(p.at), expected, 5) << p.at.x << "," << p.at.y;
    }
    // A big square's edge stays on its pixel.
    w.findAll<SpriteRenderer>().front()->color.a = 0;
    sprite("sprites/white", {18, 0}, {40, 40});
    draw();
    EXPECT_LT(grey({-2.15f, 0}), 20);
    EXPECT_GT(grey({-1.85f, 0}), 235);
    EXPECT_GT(grey({9.5f, 4.5f}), 235);
}

TEST_P(DrawPath, ARotatedSpriteReachingIntoTheViewIsDrawn) {
    // A long bar turned 45 degrees, its centre off the right edge and its upright box wholly
    // outside the view, reaches into the view with its upper end.
    sprite("sprites/white", {11.5f, 0}, {1, 8}, 45);
    draw();
    EXPECT_GT(grey({9.2f, 2.4f}), 200);
    EXPECT_EQ(grey({9.2f, -2.4f}), 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DrawPath, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

TEST(SoftwareScaledCopies, MadeOnceTheSizeHoldsStillAndDrawnLikeTheScaledTexture) {
    World w;
    dashlight::registerGameSprites(w.context().sprites());
    GameObject* cam = w.createObject("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>()->orthographicSize = 5;
    GameObject* o = w.createObject("Ring");
    auto* r = o->addComponent<SpriteRenderer>();
    r->sprite = {"sprites/ring"};
    r->size = {7, 7};
    r->color = {0.5f, 0.8f, 1, 0.9f};
    o->transform().setPosition(Vec3(1.3f, 0.2f, 0));

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    std::vector<std::vector<uint32_t>> frames;
    std::vector<int> made;
    {
        Renderer2D r2d(sdl, w.context().fonts());
        for (int i = 0; i < 3; ++i) {
            r2d.drawFrame(w, {200, 100}, {200, 100});
            SDL_RenderPresent(sdl);
            made.push_back(r2d.frameStats().scaledCopiesMade);
            auto* p = static_cast<const uint32_t*>(surface->pixels);
            frames.emplace_back(p, p + 200 * 100);
        }
        EXPECT_EQ(r2d.scaledCopyCount(), 1u);
    }
    // The first frame scales on the copy, the second makes the copy, the third reuses it.
    EXPECT_EQ(made, (std::vector<int>{0, 1, 0}));
    int worst = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(static_cast<int>((frames[0][i] >> shift) & 255) -
                                             static_cast<int>((frames[2][i] >> shift) & 255)));
    EXPECT_LE(worst, 2);
    EXPECT_EQ(frames[1], frames[2]);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
