// The shipped scenes: each loads without a data error, the managers come with the first one and stay
// single, and the game scene starts a run by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/mixers.h"
#include "audio/music_tracks.h"
#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/player/player.h"
#include "game/support/game_world.h"
#include "game/upgrades/upgrade_button.h"

using namespace dashlight;

namespace {

class ShippedScenes : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(setupShippedGame());
    }
    void load(int scene) {
        world->scenes().loadScene(scene);
        frame();
        for (const auto& e : world->scenes().loadErrors()) ADD_FAILURE() << e;
    }
};

TEST_F(ShippedScenes, EveryNumberedSceneLoads) {
    for (int scene : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(scene);
        size_t before = world->scenes().history().size();
        load(scene);
        // A screen may move on by itself at once (the tutorial through the loading screen, say).
        ASSERT_GT(world->scenes().history().size(), before);
        EXPECT_EQ(world->scenes().history()[before], scene);
    }
}

TEST_F(ShippedScenes, GameSceneAloneBringsTheManagersAndStartsARun) {
    load(1);
    ASSERT_NE(GameManager::GetGameManager, nullptr);
    ASSERT_NE(AnalyticsManager::GetAnalyticsManager, nullptr);
    EXPECT_EQ(GameManager::GetGameManager->gameState, 1);
    EXPECT_EQ(AnalyticsManager::GetAnalyticsManager->GameCount, 1);
    EXPECT_TRUE(GameManager::GetGameManager->gameObject().compareTag("GameController"));
    ASSERT_NE(Player::GetPlayer, nullptr);
    EXPECT_GE(Player::GetPlayer->grs.size(), 2u) << "both HUD layouts filter taps";
}

TEST_F(ShippedScenes, ARunPlaysItsTensionTracksWhileTheMenuMusicIsOff) {
    load(1);
    GameManager* gm = GameManager::GetGameManager;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->musicBox);
    EXPECT_FALSE(gm->musicBox->activeInHierarchy());
    std::vector<std::string> playing;
    for (engine::MusicTracks* m : world->findAll<engine::MusicTracks>())
        if (m->isActiveAndEnabled()) playing.insert(playing.end(), m->tracks.begin(), m->tracks.end());
    for (const char* track : {"Low Tension", "Mid Tension", "High Tension"})
        EXPECT_NE(std::find(playing.begin(), playing.end(), track), playing.end()) << track;
    // The run start fades in the low tension, on the mixer whose parameters the tracks play in.
    for (int i = 0; i < 130; ++i) frame();
    EXPECT_EQ(gm->_activeAudioTrack, "Low Tension");
    EXPECT_EQ(world->context().mixers().get(gm->musicMixer).volume("Low Tension"), 0.0f);
}

TEST_F(ShippedScenes, OnTheUpgradeScreenARotationNeverSellsABoughtNodeAgain) {
    const engine::Vec2 landscape{1280, 720}, portrait{720, 1280};
    world->context().screen().set(landscape);
    auto node = [&](const char* layout) {
        engine::GameObject* o = world->find(std::string(layout) + "/Tree/RangeUpgrade");
        return o ? o->getComponent<UpgradeButton>() : nullptr;
    };
    auto evolve = [&](const char* layout) {
        engine::GameObject* o = world->find(std::string(layout) + "/EvolveButton");
        return o ? o->getComponent<engine::Button>() : nullptr;
    };
    // The window turns (is resized across the square); the orientation is looked at twice a second.
    auto turn = [&](engine::Vec2 size) {
        world->context().screen().set(size);
        for (int i = 0; i < 40; ++i) frame();
        return size.y > size.x ? "Upgrade Portrait" : "Upgrade Landscape";
    };
    load(2);
    ASSERT_NE(node("Upgrade Landscape"), nullptr);
    BaseUpgrade* upgrade = node("Upgrade Landscape")->Upgrade.get();
    ASSERT_NE(upgrade, nullptr);
    const bool ownedBefore = upgrade->Unlocked;
    upgrade->Unlocked = false;  // not owned yet when the screen opens
    load(2);
    GameManager* gm = GameManager::GetGameManager;
    ASSERT_NE(gm, nullptr);
    gm->SkillPoint = gm->SkillPointTotal = 10;

    // Bought in the layout shown second, while the first one has drawn it as for sale.
    const char* second = turn(portrait);
    ASSERT_NE(node(second), nullptr);
    node(second)->AttachedButton->click();
    ASSERT_TRUE(evolve(second)->interactable);
    evolve(second)->click();
    const int left = gm->SkillPoint;
    EXPECT_EQ(left, 10 - upgrade->Cost);

    for (engine::Vec2 size : {landscape, portrait, landscape}) {
        const char* layout = turn(size);
        SCOPED_TRACE(layout);
        UpgradeButton* shown = node(layout);
        ASSERT_NE(shown, nullptr) << "the layout is not on screen";
        EXPECT_EQ(shown->State, UpgradeState::Unlocked);
        shown->AttachedButton->click();
        EXPECT_FALSE(evolve(layout)->interactable);
        evolve(layout)->interactable = true;  // even a press that gets through buys nothing
        evolve(layout)->click();
        EXPECT_EQ(gm->SkillPoint, left);
    }
    upgrade->Unlocked = ownedBefore;
}

TEST_F(ShippedScenes, SwitchesGoThroughTheLoadingScreenAndTheManagersStayOne) {
    load(0);
    GameManager* gm = GameManager::GetGameManager;
    ASSERT_NE(gm, nullptr);
    gm->LoadSceneAsync(GameManager::GAMESCENE);
    frame();
    EXPECT_EQ(gm->LoadAsyncSceneID, GameManager::GAMESCENE);
    EXPECT_EQ(world->scenes().activeScene(), GameManager::LOADINGSCENE);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "save.save")) << "every switch saves";

    for (int scene : {1, 2, 0}) {
        load(scene);
        EXPECT_EQ(GameManager::GetGameManager, gm);
        EXPECT_EQ(world->findAll<GameManager>(true).size(), 1u) << scene;
        EXPECT_EQ(world->findAll<AnalyticsManager>(true).size(), 1u) << scene;
    }
}

}  // namespace
