// Drawing on the headless surface: sorting, tint and additive blending, lines, particles,
// materials and render targets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;

namespace {

// A 200 x 100 surface looking at a black world 10 units high: 10 pixels per unit, the origin at
// pixel (100, 50).
struct RenderFixture : ::testing::Test {
    World w;
    // Built from the world's context, so it has to be declared after the world. Members are
    // destroyed in reverse order, so the display also goes first.
    Display display{w.context()};
    std::vector<uint32_t> px;
    int width = 0, height = 0;

    void SetUp() override {
        DisplayOptions o = DisplayOptions::headlessAt(200, 100);
        std::string err;
        ASSERT_TRUE(display.open(o, &err)) << err;
        GameObject* cam = w.createObject("Camera");
        cam->setTag("MainCamera");
        auto* c = cam->addComponent<Camera>();
        // This is half the visible height: 5 units up and 5 down make the 10 units that fill 100
        // pixels.
        c->orthographicSize = 5;
        c->backgroundColor = Color::black();
    }
    // The sprite is plain white and its size is given in world units, so the square shows exactly
    // the colour passed in, and a size of 2 covers 20 pixels.
    SpriteRenderer* square(Vec2 at, float size, Color c, const char* layer = "Default", int order = 0,
                           bool additive = false) {
        GameObject* o = w.createObject("Square");
        o->transform().setPosition(Vec3(at));
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = {"sprites/white"};
        r->size = {size, size};
        r->color = c;
        r->sortingLayer = layer;
        r->orderInLayer = order;
        r->additive = additive;
        return r;
    }
    // Renders the world and copies the surface into px. Since at() reads that copy, a test must
    // draw again after changing the scene.
    void draw() {
        display.render(w);
        ASSERT_TRUE(display.readPixels(px, width, height));
    }
    // The colour at a world point.
    Color at(Vec2 world) const {
        // World y points up and pixel rows run down, hence the minus. The point (0.05, 0.05) gives
        // 100.5 and 49.5, cut to pixel (100, 49), and the small offset keeps samples off pixel
        // borders. There is no range check, so the point must lie inside the view.
        int x = static_cast<int>(100 + world.x * 10), y = static_cast<int>(50 - world.y * 10);
        return unpackArgb(px[static_cast<size_t>(y) * width + x]);
    }
};

struct SortCase {
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool aOnTop;
};

// Adds the parameter to the drawing fixture, so each case gets a fresh world and display.
class SortingTest : public RenderFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingTest, LayerThenOrderDecidesWhatIsOnTop) {
    const SortCase c = GetParam();
    // A is made first, so with equal keys B (the later one) is on top.
    square({0, 0}, 2, {1, 0, 0, 1}, c.layerA, c.orderA);
    // Same place, same size and both opaque, so the sampled pixel is pure red or pure blue and
    // never a mixture.
    square({0, 0}, 2, {0, 0, 1, 1}, c.layerB, c.orderB);
    draw();
    Color got = at({0.05f, 0.05f});
    EXPECT_NEAR(got.r, c.aOnTop ? 1 : 0, 0.02);
    EXPECT_NEAR(got.b, c.aOnTop ? 0 : 1, 0.02);
}

// The layer outweighs the order: Foreground at 0 beats Default at 50, and UI at -5 beats
// Background at 5. The order counts only within one layer, and on a full tie the later square
// wins.
INSTANTIATE_TEST_SUITE_P(Cases, SortingTest,
                         ::testing::Values(SortCase{"Foreground", 0, "Default", 50, true},
                                           SortCase{"Default", 3, "Default", 2, true},
                                           SortCase{"Default", 2, "Default", 3, false},
                                           SortCase{"Default", 0, "Default", 0, false},
                                           SortCase{"UI", -5, "Background", 5, true},
                                           // An unknown layer sorts as Default.
                                           SortCase{"No Such Layer", 1, "Default", 0, true}));

TEST_F(RenderFixture, TintAlphaAndAdditiveBlending) {
    square({-5, 0}, 2, {1, 0.5f, 0.25f, 1});                          // tint
    square({0, 0}, 2, {1, 1, 1, 0.5f});                                // half transparent over black
    square({5, 0}, 2, {0.3f, 0.3f, 0.3f, 1}, "Default", 0, true);      // additive twice
    square({5, 0}, 2, {0.3f, 0.3f, 0.3f, 1}, "Default", 1, true);
    draw();
    Color tint = at({-4.95f, 0.05f});
    EXPECT_NEAR(tint.r, 1, 0.02);
    EXPECT_NEAR(tint.g, 0.5, 0.02);
    EXPECT_NEAR(tint.b, 0.25, 0.02);
    // Half of white plus half of the black behind it gives 0.5.
    EXPECT_NEAR(at({0.05f, 0.05f}).g, 0.5, 0.03);
    // The two squares add up: 0.3 + 0.3 = 0.6. Ordinary blending at full alpha would have left
    // 0.3.
    EXPECT_NEAR(at({5.05f, 0.05f}).g, 0.6, 0.03);
    EXPECT_NEAR(at({3, 3}).g, 0, 0.01);  // nothing drawn there
}

TEST_F(RenderFixture, LineBlendsWidthAndColourFromStartToEnd) {
    auto* line = w.createObject("Line")->addComponent<LineRenderer>();
    line->points = {{-8, 0, 0}, {8, 0, 0}};
    line->width = 2;
    line->endWidth = 0.4f;
    // Edges that fade out would blur the brightness checks made away from the centre line.
    line->softEdges = false;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    draw();
    // Both samples lie half a unit in from the ends, about 3% of the 16 units, so each colour is
    // nearly pure but not quite. The limits of 0.9 and 0.1 allow for that.
    Color start = at({-7.5f, 0.05f}), end = at({7.5f, 0.05f});
    EXPECT_GT(start.r, 0.9f);
    EXPECT_LT(start.b, 0.1f);
    EXPECT_GT(end.b, 0.9f);
    EXPECT_LT(end.r, 0.1f);
    // Wide at the start, narrow at the end.
    EXPECT_GT(at({-7.5f, 0.75f}).r, 0.9f);
    // Near the start the line reaches about 0.98 to each side, so 0.75 is inside it. Near this end
    // it reaches only about 0.23, so the same height is background.
    EXPECT_LT(at({7.5f, 0.75f}).b, 0.05f);
}

TEST_F(RenderFixture, ParticlesBlendSizeAndColourOverTheirLife) {
    GameObject* o = w.createObject("Burst");
    auto* b = o->addComponent<ParticleBurst>();
    b->clear();  // what it threw out when it was enabled
    b->count = 12;
    b->speedMin = b->speedMax = 0;  // they stay where they are born
    // Equal minimum and maximum leave nothing to chance, so every particle has the same age and
    // look at any moment.
    b->lifetimeMin = b->lifetimeMax = 1;
    b->startSize = 4;
    b->endSize = 0;
    b->startColor = {1, 0, 0, 1};
    b->endColor = {0, 1, 0, 1};
    // The twelve particles lie on top of each other. Added together, their colours would saturate,
    // while ordinary blending shows just the topmost one.
    b->additive = false;
    b->sprite = {"sprites/white"};
    b->emit();
    EXPECT_EQ(b->aliveCount(), 12u);
    // Half of a one-second life, so the colour is midway between red and green: (0.5, 0.5, 0).
    b->simulate(0.5f);
    draw();
    Color mid = at({0.05f, 0.05f});
    EXPECT_NEAR(mid.r, 0.5, 0.05);
    EXPECT_NEAR(mid.g, 0.5, 0.05);
    // Half way the size is halved: 2 units across.
    EXPECT_NEAR(at({1.5f, 0.05f}).r, 0, 0.01);
    // The age is now 0.99, just short of the lifetime. The next step takes it to 1.01, and all
    // twelve go at once.
    b->simulate(0.49f);
    EXPECT_EQ(b->aliveCount(), 12u);
    b->simulate(0.02f);
    EXPECT_EQ(b->aliveCount(), 0u);
}

TEST(Material, NamedPropertiesOfEveryKind) {
    Material m("Sector");
    m.setFloat("darkness", 0.8f);
    m.setInt("count", 3);
    m.setFloatArray("radii", {1, 2, 3});
    m.setVectorArray("centres", {{1, 2, 0, 0}, {3, 4, 5, 6}});
    m.setColor("tint", {0.1f, 0.2f, 0.3f, 0.4f});
    uint64_t v = m.version();
    m.setFloat("darkness", 0.9f);
    // Overwriting a property that already exists raises the version too, so comparing versions
    // reveals a change of value.
    EXPECT_GT(m.version(), v);
    EXPECT_FLOAT_EQ(m.getFloat("darkness"), 0.9f);
    EXPECT_EQ(m.getInt("count"), 3);
    EXPECT_EQ(m.getFloatArray("radii"), (std::vector<float>{1, 2, 3}));
    ASSERT_EQ(m.getVectorArray("centres").size(), 2u);
    EXPECT_EQ(m.getVectorArray("centres")[1], Vec4(3, 4, 5, 6));
    EXPECT_FLOAT_EQ(m.getColor("tint").b, 0.3f);
    // Missing names and names of another kind read as the fallback.
    EXPECT_FLOAT_EQ(m.getFloat("count", -1), -1);
    // Values are not converted between kinds: a float read as an int gives the fallback, not a
    // rounded number.
    EXPECT_EQ(m.getInt("darkness", 7), 7);
    EXPECT_TRUE(m.getFloatArray("nothing").empty());
    EXPECT_FALSE(m.hasFloat("radii"));
}

TEST(RenderTarget, PassSeesUvFromTheBottomLeftAndPublishesItsSprite) {
    SpriteLibrary sprites;
    RenderTarget t(sprites, 4, 2, "rendertargets/test-uv");
    Material m;
    m.setFloat("blue", 0.5f);
    // The pass runs for each pixel with the uv of that pixel's centre. It writes u to red and v to
    // green, so the pixels read back show which uv they were given.
    t.blit(m, [](Vec2 uv, const Material& mat) { return Color{uv.x, uv.y, mat.getFloat("blue"), 1}; });
    // Row 0 is the top row: v = 0.75 there; x = 0 is the left column: u = 0.125.
    Color tl = t.pixel(0, 0), br = t.pixel(3, 1);
    EXPECT_NEAR(tl.r, 0.125, 0.01);
    EXPECT_NEAR(tl.g, 0.75, 0.01);
    EXPECT_NEAR(tl.b, 0.5, 0.01);
    // Column 3 of 4 has its centre at 3.5 / 4 = 0.875. Row 1 of 2 is the bottom row, with its
    // centre at v = 0.25.
    EXPECT_NEAR(br.r, 0.875, 0.01);
    EXPECT_NEAR(br.g, 0.25, 0.01);
    const SpriteImage* s = sprites.find("rendertargets/test-uv");
    // The library hands out the target's own sprite, not a copy. A pointer obtained once therefore
    // sees later changes, as the version check below relies on.
    ASSERT_EQ(s, &t.sprite());
    uint64_t v = s->version;
    t.setPixel(1, 1, Color::white());
    // Even a single changed pixel raises the version.
    EXPECT_GT(s->version, v);
    EXPECT_EQ(t.pixel(9, 9), Color::clear());  // out of range reads clear
}

}  // namespace
