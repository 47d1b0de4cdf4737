// The built-in player: what it chooses to tap in play, and that its taps go through the same input
// path as a finger's, in play and on the menu buttons.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/player/auto_player.h"
#include "player_fixture.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class AutoPlayerTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        bot = AutoPlayer::Attach(*world);
    }
    // Collider to collider, the smallest gap between a point where the figure stands and any enemy.
    float clearanceAt(Vec2 p) {
        float c = 1e9f;
        for (BasicEnemy* e : world->findAll<BasicEnemy>()) {
            auto* col = e->gameObject().getComponent<engine::Collider>();
            c = std::min(c, Vec2::distance(p, col->worldCenter()) - col->worldRadius() - 0.25f);
        }
        return c;
    }
    static float segmentDistance(Vec2 a, Vec2 b, Vec2 c) {
        Vec2 ab = b - a;
        float t = std::clamp(Vec2::dot(c - a, ab) / ab.sqrLength(), 0.0f, 1.0f);
        return Vec2::distance(a + ab * t, c);
    }
    AutoPlayer* bot = nullptr;
};

TEST_F(AutoPlayerTest, DashesThroughAnEnemyAndLandsClearOfTheOthers) {
    makeEnemy({2, 0}, 2);
    // Right behind the first one, where the plain landing would be, and out of reach to pass.
    makeEnemy({3.15f, 0}, 8);
    Vec2 target;
    ASSERT_TRUE(bot->ChooseDash(*player, target));
    EXPECT_LE(Vec2::distance(position(), target), player->GetJumpDistance() + 1e-4f);
    EXPECT_LT(segmentDistance(position(), target, {2, 0}), 0.55f);  // passes through the first
    EXPECT_GT(clearanceAt(target), 0.3f);                           // lands on neither
}

TEST_F(AutoPlayerTest, PrefersADashThatHitsSeveral) {
    makeEnemy({0, 1.2f}, 2);  // nearest, alone upward
    makeEnemy({1.5f, 0}, 2);
    makeEnemy({2.8f, 0}, 2);  // two in a row to the right
    Vec2 target;
    ASSERT_TRUE(bot->ChooseDash(*player, target));
    EXPECT_GT(target.x, 3.2f);
    EXPECT_NEAR(target.y, 0, 0.6f);
}

TEST_F(AutoPlayerTest, WaitsWhenThereIsNothingWorthADash) {
    Vec2 target;
    EXPECT_FALSE(bot->ChooseDash(*player, target));  // nothing at all
    makeEnemy({3, 3}, 8);                            // only an enemy the dash cannot hurt, far off
    EXPECT_FALSE(bot->ChooseDash(*player, target));
    BasicEnemy* spawning = makeEnemy({1, 0}, 2);
    spawning->spawned = false;  // not hittable yet
    EXPECT_FALSE(bot->ChooseDash(*player, target));
}

TEST_F(AutoPlayerTest, HealsOnAStarWhenHurt) {
    makeEnemy({-2, 0}, 2);
    makeStar({0, 3});
    player->health = 2;
    Vec2 target;
    ASSERT_TRUE(bot->ChooseDash(*player, target));
    EXPECT_EQ(target, Vec2(0, 3));
}

TEST_F(AutoPlayerTest, StepsAwayWhenEnemiesCloseInWithNothingToHit) {
    makeEnemy({0.75f, 0}, 8);
    makeEnemy({0, 0.75f}, 8);
    Vec2 target;
    ASSERT_TRUE(bot->ChooseDash(*player, target));
    EXPECT_GT(clearanceAt(target), 2.0f);
    EXPECT_LT(target.x, 0);
    EXPECT_LT(target.y, 0);
}

// The whole path: the bot's tap is a touch, converted back to the world by the figure, dashed and
// judged like any other.
TEST_F(AutoPlayerTest, PlaysThroughTheInputLikeAFinger) {
    BasicEnemy* e = makeEnemy({2, 1}, 1);
    engine::Ref<engine::GameObject> enemy = &e->gameObject();
    bot->mistakeRate = 0;
    int frames = 0;
    while (enemy && frames++ < 120) frame();
    EXPECT_FALSE(enemy);
    EXPECT_EQ(player->NoHitCombo, 1);
    EXPECT_EQ(player->health, 4);
    dashToEnd();
    EXPECT_GE(bot->tapsFed, 1);
    EXPECT_EQ(player->jumpsStarted, bot->dashesChosen);
}

TEST_F(AutoPlayerTest, PressesTheButtonThatLeadsOn) {
    player->gameObject().setActive(false);  // no run: a screen with buttons
    auto* canvas = make("Canvas")->addComponent<engine::Canvas>();
    canvas->scaleWithScreen = false;
    int pressedOther = 0, pressedPlay = 0;
    auto button = [&](const char* name, Vec2 corner, int& counter) {
        engine::GameObject* o = make(name, &canvas->gameObject());
        engine::UIRect& r = engine::UIRect::of(*o);
        r.anchorMin = r.anchorMax = r.pivot = {0, 0};
        r.anchoredPosition = corner;
        r.sizeDelta = {200, 80};
        o->addComponent<engine::Image>();
        o->addComponent<engine::Button>()->onClick.addListener([&counter] { ++counter; });
    };
    button("QuitButton", {100, 100}, pressedOther);
    button("PlayButton", {600, 300}, pressedPlay);
    frames(int(bot->menuTapInterval * 60) + 5);
    EXPECT_EQ(pressedPlay, 1);
    EXPECT_EQ(pressedOther, 0);
}

}  // namespace
