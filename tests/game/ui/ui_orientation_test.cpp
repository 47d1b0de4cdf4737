// The switch between the landscape and the portrait HUD when the screen turns.
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/platform/log.h"
#include "engine/render/display.h"
#include "engine/render/screen.h"
#include "game/flow/game_manager.h"
#include "game/ui/hud_fixture.h"
#include "game/ui/ui_orientation_script.h"

namespace dashlight::testing {
namespace {

using engine::ScreenOrientation;

// Sets a landscape HUD, taken from HudTest, and a hidden portrait HUD under one
// UIOrientationScript. The tests either change the screen size and let time run until the script's
// periodic check notices, or call RefreshUI directly. They then read which canvas is active and
// whether the static UIManager::GetUIManager has followed it.
class OrientationTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        world->context().screen().set({1280, 720});
        portrait = makeHud("HUD Portrait", true, 0, false);
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 1;
        // The fraction shows that the score is cut, not rounded: 321.7 has to appear as "321".
        gm->sessionScore = 321.7f;
        switcher = make("Switcher")->addComponent<UIOrientationScript>();
        switcher->LandscapeCanvas = &hud->gameObject();
        switcher->PortraitCanvas = &portrait->gameObject();
        // The screen was sized before the switcher was made, so this first frame leaves it on
        // LandscapeLeft with only the landscape canvas active.
        frame();
    }
    bool landscapeShown() const { return hud->gameObject().activeSelf(); }
    bool portraitShown() const { return portrait->gameObject().activeSelf(); }

    UIManager* portrait = nullptr;
    GameManager* gm = nullptr;
    UIOrientationScript* switcher = nullptr;
};

TEST_F(OrientationTest, RotationIsNoticedWithinHalfASecondAndTheNewHudIsRedrawn) {
    EXPECT_EQ(UIOrientationScript::UIOS, switcher);
    EXPECT_EQ(switcher->_o, ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(landscapeShown());
    EXPECT_FALSE(portraitShown());
    // Only the landscape HUD receives these values, so the portrait HUD's four health images and
    // empty skill text show that a switch does not copy them.
    hud->UpdateHealth(2);
    hud->UpdateSkillPoints(4);

    world->context().screen().set({720, 1280});
    // At 0.4 s no check has come round yet; the further 0.15 s makes 0.55 and passes the half
    // second.
    runFor(0.4);
    EXPECT_TRUE(landscapeShown());
    runFor(0.15);
    EXPECT_FALSE(landscapeShown());
    EXPECT_TRUE(portraitShown());
    EXPECT_EQ(switcher->_o, ScreenOrientation::Portrait);
    EXPECT_EQ(UIManager::GetUIManager, portrait);
    // Score, combo and experience are redrawn on the new HUD...
    EXPECT_EQ(portrait->MainCombo->text, "321");
    EXPECT_EQ(portrait->ComboText->text, "+0");
    EXPECT_EQ(portrait->ScorePercentageText->text, "%0");
    // ...health and skill points keep what that canvas showed until they next change.
    EXPECT_EQ(countShown(portrait->HealthImages), 4);
    EXPECT_EQ(portrait->SkillPointsText->text, "");
}

TEST_F(OrientationTest, TurningBackDuringABossFightOpensAndFillsTheBossBar) {
    world->context().screen().set({720, 1280});
    runFor(0.6);
    ASSERT_TRUE(portraitShown());
    // The fight begins while the portrait HUD is up, so only the switch back can open the
    // landscape bar. The fill expected there is 3 / 4 = 0.75.
    boss(5, 3, 4);
    gm->gameState = 2;
    gm->BossID = 5;
    world->context().screen().set({1280, 720});
    runFor(0.6);
    ASSERT_TRUE(landscapeShown());
    EXPECT_EQ(UIManager::GetUIManager, hud);
    EXPECT_EQ(barsShown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_NEAR(hud->BossHealthBarImages[2]->fillAmount, 0.75f, 1e-6);
    EXPECT_EQ(hud->ScorePercentageText->text, "%100");  // the frozen bar of a boss fight
}

TEST_F(OrientationTest, PausedGameChecksNoOrientation) {
    world->time().timeScale = 0;
    world->context().screen().set({720, 1280});
    runFor(2);
    EXPECT_TRUE(landscapeShown());
    // The turn made during the pause is not lost: once scaled time runs again, the next check
    // finds it.
    world->time().timeScale = 1;
    runFor(0.55);
    EXPECT_TRUE(portraitShown());
}

TEST_F(OrientationTest, OrientationOutsideTheFourKeepsTheLayoutOnScreen) {
    for (int value : {0, 5, -1}) {
        switcher->RefreshUI(static_cast<ScreenOrientation>(value));
        EXPECT_TRUE(landscapeShown()) << value;
        EXPECT_FALSE(portraitShown()) << value;
    }
    // And a real orientation still switches afterwards.
    switcher->RefreshUI(ScreenOrientation::PortraitUpsideDown);
    EXPECT_TRUE(portraitShown());
    EXPECT_FALSE(landscapeShown());
}

TEST_F(OrientationTest, RefreshWithBothCanvasesHiddenChangesNothing) {
    hud->gameObject().setActive(false);
    // Cleared so that a RefreshUI which registers either HUD is caught by the last check; with no
    // canvas active, both directions must leave it null.
    UIManager::GetUIManager = nullptr;
    switcher->RefreshUI(ScreenOrientation::Portrait);
    switcher->RefreshUI(ScreenOrientation::LandscapeRight);
    EXPECT_FALSE(landscapeShown());
    EXPECT_FALSE(portraitShown());
    EXPECT_EQ(UIManager::GetUIManager, nullptr);
}

TEST_F(OrientationTest, ResizedWindowSwitchesTheHudWithinHalfASecond) {
    engine::Display display(world->context());
    engine::DisplayOptions o = engine::DisplayOptions::headlessAt(1280, 720);
    std::string err;
    ASSERT_TRUE(display.open(o, &err)) << err;
    // The resize has to reach the same context screen that the other tests set by hand; taller
    // than wide means portrait.
    display.resize(1080, 2340);
    runFor(0.52);
    EXPECT_TRUE(portraitShown());
    display.resize(1920, 1080);
    runFor(0.52);
    EXPECT_TRUE(landscapeShown());
    EXPECT_FALSE(portraitShown());
}

TEST_F(OrientationTest, DevelopmentBuildLogsEachCheck) {
    // The capture must exist before time runs, because the check inside runFor writes the line.
    engine::LogCapture log;
    world->context().screen().set({720, 1280});
    runFor(0.55);
    EXPECT_TRUE(log.contains("Orientation: Portrait"));
}

}  // namespace
}  // namespace dashlight::testing
