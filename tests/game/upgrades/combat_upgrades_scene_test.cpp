// The combat upgrades as the shipped game scene wires them: the push hangs on the hub's jump start,
// the blast and the detector on its jump end, with their effects and the two radars on the figure.
#include <gtest/gtest.h>

#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/observer.h"
#include "game/game_setup.h"
#include "game/player/player.h"
#include "game/support/game_world.h"
#include "game/upgrades/blast.h"
#include "game/upgrades/detector.h"
#include "game/upgrades/push.h"
#include "game/upgrades/radar.h"

using namespace dashlight;
using engine::Vec2;

namespace {

// Runs the upgrades on the shipped scene instead of hand-built objects: SetUp loads it, unlocks
// the three upgrade assets and picks up the player, and the tests then act only through the player
// and the hub. A missing link in the scene's wiring shows up as an absent effect or target.
class CombatUpgradesInTheGame : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadShippedGame(1));
        for (const auto& e : world->scenes().loadErrors()) ADD_FAILURE() << e;
        // The assets live for the whole program: what a test unlocks is locked again afterwards.
        for (BaseUpgrade* u : upgrades()) {
            ASSERT_NE(u, nullptr);
            u->Unlocked = true;
        }
        player = Player::GetPlayer;
        ASSERT_NE(player, nullptr);
        ASSERT_NE(Observer::GetObserver, nullptr);
    }
    void TearDown() override {
        // TearDown runs even when an assertion stopped SetUp halfway, so an upgrade may be null
        // here. The lookup goes through world, hence the locking comes before the base class tears
        // down.
        for (BaseUpgrade* u : upgrades())
            if (u) u->Unlocked = false;
        GameWorldTest::TearDown();
    }
    std::vector<BaseUpgrade*> upgrades() const {
        auto& lib = world->context().assets();
        return {lib.get<Push>("Push"), lib.get<Blast>("Blast"), lib.get<Detector>("Detector")};
    }
    Radar* radar(const char* name) const {
        engine::GameObject* o = player->transform().find(name);
        return o ? o->getComponent<Radar>() : nullptr;
    }
    Player* player = nullptr;
};

TEST_F(CombatUpgradesInTheGame, ATapOnTheFigurePushesWithItsEffect) {
    const int health = player->health;
    // Aiming at the figure's own position is the tap: it costs one health and starts no dash.
    player->JumpStart(player->transform().position().xy());
    EXPECT_FALSE(player->jumping);
    EXPECT_EQ(player->health, health - 1);
    EXPECT_NE(world->find("PushWave"), nullptr);
}

TEST_F(CombatUpgradesInTheGame, TheFifthLandingBlastsAndTheRadarsFindTheirTargets) {
    Radar* stars = radar("Star Radar");
    Radar* enemies = radar("Enemy Radar");
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(enemies, nullptr);
    EXPECT_FALSE(stars->gameObject().getComponent<engine::SpriteRenderer>()->enabled());

    const Vec2 here = player->transform().position().xy();
    engine::GameObject* star = world->instantiate({"LargeStar"}, engine::Vec3(here + Vec2(6, 0)));
    ASSERT_NE(star, nullptr);
    // The landing below makes this 4 + 1 = 5, which fires the blast and wraps the counter to 0.
    Observer::GetObserver->JumpCounter = 4;
    player->JumpStart(here + Vec2(0.6f, 0));
    // Set after JumpStart, while the dash is under way, so that the landing does not count as a
    // miss.
    player->hitFlag = true;
    // The cap of 120 frames turns a dash that never ends into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 120 && player->jumping; ++i) frame();
    ASSERT_FALSE(player->jumping);

    EXPECT_EQ(Observer::GetObserver->JumpCounter, 0);
    EXPECT_NE(world->find("BlastWave"), nullptr);
    EXPECT_EQ(stars->target(), star);
    EXPECT_TRUE(stars->gameObject().getComponent<engine::SpriteRenderer>()->enabled());
    // The shipped scene decides whether an enemy is in reach, so either outcome passes as long as
    // the radar's sprite is enabled exactly when it has a target.
    EXPECT_EQ(enemies->target() == nullptr,
              !enemies->gameObject().getComponent<engine::SpriteRenderer>()->enabled());
}

}  // namespace
