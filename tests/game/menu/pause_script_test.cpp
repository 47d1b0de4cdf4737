// Pausing: only during a run, always back to normal speed, from the control, the Escape key or a
// window that loses focus.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/flow/game_manager.h"
#include "game/menu/pause_script.h"
#include "tests/game/support/game_world.h"

using namespace engine;
using dashlight::GameManager;
using dashlight::PauseScript;

namespace {

class PauseTest : public dashlight::testing::GameWorldTest {
  protected:
    GameManager* gm = nullptr;
    PauseScript* pause = nullptr;
    GameObject* overlay = nullptr;

    void SetUp() override {
        GameWorldTest::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        GameObject* o = make("Pause");
        overlay = make("Overlay", o);
        overlay->setActive(false);
        pause = o->addComponent<PauseScript>();
        pause->PauseObject = overlay;
        frame();
    }
    void feed(InputEvent::Type type, int id = 0) {
        InputEvent e;
        e.type = type;
        e.id = id;
        world->input().feed(e);
    }
    double scale() const { return world->time().timeScale; }
};

TEST_F(PauseTest, OutsideARunNothingPausesWhateverAsks) {
    gm->gameState = 0;  // menus, the upgrade screen and the seconds after a game over
    pause->TogglePause();
    EXPECT_EQ(scale(), 1);
    feed(InputEvent::Type::KeyDown, 27);
    feed(InputEvent::Type::FocusLost);
    frame();
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(PauseTest, UnpausingRestoresNormalSpeedEvenAfterSlowMotion) {
    for (int state : {1, 2}) {
        SCOPED_TRACE(state);
        gm->gameState = state;
        world->time().timeScale = 0.33;  // a chain dash's slow motion
        pause->TogglePause();
        EXPECT_EQ(scale(), 0);
        EXPECT_TRUE(overlay->activeSelf());
        pause->TogglePause();
        EXPECT_EQ(scale(), 1);
        EXPECT_FALSE(overlay->activeSelf());
    }
}

TEST_F(PauseTest, EscapeTogglesAndLosingFocusOnlyEverPauses) {
    gm->gameState = 1;
    feed(InputEvent::Type::KeyDown, 27);
    frame();
    EXPECT_EQ(scale(), 0);
    feed(InputEvent::Type::KeyUp, 27);
    feed(InputEvent::Type::KeyDown, 27);
    frame();
    EXPECT_EQ(scale(), 1);

    feed(InputEvent::Type::FocusLost);
    frame();
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(overlay->activeSelf());
    // Away again while paused: still paused, not toggled back on.
    feed(InputEvent::Type::FocusGained);
    frame();
    feed(InputEvent::Type::FocusLost);
    frame();
    EXPECT_EQ(scale(), 0);
}

TEST_F(PauseTest, QuittingRunsOnAtNormalSpeedWithTheOverlayHidden) {
    gm->gameState = 1;
    pause->TogglePause();
    ASSERT_EQ(scale(), 0);
    pause->QuitToMenu();  // no figure in this world: only the speed and the overlay change
    EXPECT_EQ(scale(), 1);
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
