// The shock-wave ring of the blast and the push: small and bright when it appears (it is drawn in the
// frame that made it), full size and gone at the end.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/template_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/support/game_world.h"

namespace {

class ExpandingRingTest : public dashlight::testing::GameWorldTest {};

TEST_F(ExpandingRingTest, GrowsWithAnEasedCurveWhileItFadesOut) {
    addTemplate("Ring", {{"name", "Ring"},
                         {"scale", {2, 2, 1}},
                         {"components",
                          {{{"type", "SpriteRenderer"}, {"color", {1, 1, 1, 0.8}}},
                           {{"type", "ExpandingRing"}, {"Duration", 0.4}, {"StartScale", 0.25}}}}});
    engine::GameObject* ring = world->instantiate({"Ring"});
    ASSERT_NE(ring, nullptr);
    auto* sprite = ring->getComponent<engine::SpriteRenderer>();
    struct Step {
        int frames;  // run before the look
        float scale, alpha;
    } steps[] = {
        {0, 0.5f, 0.8f},     // as made, before any frame
        {12, 1.625f, 0.6f},  // halfway: 0.25 + 0.75 x (1 - 0.5^2) of full, alpha x (1 - 0.5^2)
        {12, 2.0f, 0.0f},    // done
        {30, 2.0f, 0.0f},    // and stays so
    };
    for (const Step& s : steps) {
        frames(s.frames);
        SCOPED_TRACE(world->time().time);
        EXPECT_NEAR(ring->transform().localScale().x, s.scale, 1e-4);
        EXPECT_NEAR(ring->transform().localScale().y, s.scale, 1e-4);
        EXPECT_NEAR(sprite->color.a, s.alpha, 1e-4);
    }
}

}  // namespace
