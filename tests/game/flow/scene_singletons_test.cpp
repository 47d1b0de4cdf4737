// The managers and per-scene singletons name themselves in static fields; none of them may outlive
// the world they live in, so the next world (the next test) finds them empty.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/observer.h"
#include "game/player/player.h"
#include "game/ui/hud_fixture.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_orientation_script.h"

using namespace dashlight;

namespace {

class SceneSingletons : public dashlight::testing::HudTest {};

TEST_F(SceneSingletons, AWorldThatEndsClearsEveryStaticThatPointedIntoIt) {
    auto* am = make("AnalyticsManager")->addComponent<AnalyticsManager>();
    auto* gm = make("GameManager")->addComponent<GameManager>();
    auto* hub = make("Observer")->addComponent<Observer>();
    auto* player = make("Player")->addComponent<Player>();
    auto* orientation = make("Orientation")->addComponent<UIOrientationScript>();
    frame();
    ASSERT_EQ(AnalyticsManager::GetAnalyticsManager, am);
    ASSERT_EQ(GameManager::GetGameManager, gm);
    ASSERT_EQ(Observer::GetObserver, hub);
    ASSERT_EQ(Player::GetPlayer, player);
    ASSERT_EQ(UIManager::GetUIManager, hud);
    ASSERT_EQ(UIOrientationScript::UIOS, orientation);

    // Survivors of scene loads and per-scene objects alike end with their world.
    world.reset();
    EXPECT_EQ(AnalyticsManager::GetAnalyticsManager, nullptr);
    EXPECT_EQ(GameManager::GetGameManager, nullptr);
    EXPECT_EQ(Observer::GetObserver, nullptr);
    EXPECT_EQ(Player::GetPlayer, nullptr);
    EXPECT_EQ(UIManager::GetUIManager, nullptr);
    EXPECT_EQ(UIOrientationScript::UIOS, nullptr);
}

}  // namespace
