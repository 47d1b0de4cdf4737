// The managers and per-scene singletons name themselves in static fields; none of them may outlive
// the world they live in, so the next world (the next test) finds them empty.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/observer.h"
#include "game/menu/main_menu_manager.h"
#include "game/player/player.h"
#include "game/ui/hud_fixture.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_orientation_script.h"
#include "game/upgrades/fast_travel.h"
#include "game/upgrades/pioneer_star.h"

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

TEST_F(SceneSingletons, AWorldThatEndsPutsTheClassWideValuesBackToTheirStart) {
    // The map open, the boss's star owed, the starchart open and a name field listed, as a run leaves them.
    auto* field = make("StarName")->addComponent<engine::InputField>();
    FastTravel::MapToggled = true;
    PioneerStar::BossOverride = true;
    MainMenuManager::StarchartActive = true;
    MainMenuManager::StarNameFields.push_back(engine::Ref<engine::InputField>(field));
    frame();

    // Scene loads keep them (the app has one world for its whole life); the world's end puts them back.
    world.reset();
    EXPECT_FALSE(FastTravel::MapToggled);
    EXPECT_FALSE(PioneerStar::BossOverride);
    EXPECT_FALSE(MainMenuManager::StarchartActive);
    EXPECT_TRUE(MainMenuManager::StarNameFields.empty());
}

}  // namespace
