// The guided tutorial's stages, its judgement and its way out, and the tutorial figure's damage.
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/support/game_world.h"
#include "game/tutorial/basic_jump_controller.h"
#include "game/tutorial/player_tut.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_manager.h"

using namespace dashlight;
using dashlight::testing::GameWorldTest;

namespace {
// The tests build a small tutorial in code, drive it with touches and fixed frames, and check the
// current stage, who has control and how fast time runs. The fixture supplies a camera, a figure
// with its physics parts and a manager that is told about the figure. Each test fills the
// manager's list of stages before its first frame and then steps time itself. The last test needs
// none of this and runs the page-by-page tutorial in a plain world.
class TutorialTest : public GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        engine::GameObject* cam = make("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<engine::Camera>();
        engine::GameObject* fig = make("TutorialPlayer");
        fig->addComponent<engine::Rigidbody>();
        fig->addComponent<engine::Collider>()->setRadius(0.25f);
        figure = fig->addComponent<PlayerTut>();
        engine::GameObject* m = make("Tutorial");
        tm = m->addComponent<TutorialManager>();
        tm->PlayerObject = fig;
    }
    // Press and release are fed before separate frames, so one tap takes two frames, about 0.03 s.
    // Both events carry the same touch id, which makes them one touch.
    void tap() {
        engine::InputEvent down{engine::InputEvent::Type::TouchDown, 3, {400, 300}, 0, {}};
        engine::InputEvent up{engine::InputEvent::Type::TouchUp, 3, {400, 300}, 0, {}};
        world->input().feed(down);
        frame();
        world->input().feed(up);
        frame();
    }
    TutorialManager* tm = nullptr;
    PlayerTut* figure = nullptr;
};

// A stage with no demonstrator and no control for the figure, so a tap is what moves it on. The
// argument is how many seconds must pass before a tap counts.
TutorialState tapStage(float tapTime) {
    TutorialState s;
    s.AenActive = false;
    s.PlayerActive = false;
    s.TapActivationTime = tapTime;
    return s;
}
}  // namespace

TEST_F(TutorialTest, ATapAdvancesOnlyOnceItsTimeHasRunOutAndNeverWhileTheFigureIsControllable) {
    tm->states = {tapStage(1.0f), tapStage(0.5f), tapStage(0.5f)};
    frame();
    // Only a few frames of the required second have passed, so this tap must be ignored.
    tap();  // too early
    EXPECT_EQ(tm->stage(), 0);
    runFor(1.0);
    tap();
    EXPECT_EQ(tm->stage(), 1);
    // A controllable figure takes taps as jumps; they do not advance the stage.
    figure->Playable = true;
    // Waits well past the 0.5 s of this stage, so the figure's control is the only reason left for
    // the tap not to advance.
    runFor(1.0);
    tap();
    EXPECT_EQ(tm->stage(), 1);
}

TEST_F(TutorialTest, TheJudgementPassesOnlyAnExactHitGoal) {
    TutorialState play;
    play.AenActive = false;
    play.JumpLimit = 3;
    play.HitGoal = 2;
    // The second stage gives the passing case somewhere to go, so that it does not finish the
    // tutorial.
    tm->states = {play, play};
    frame();
    struct Case {
        int hits;
        int stageAfter;
    } cases[] = {{1, 0}, {3, 0}, {2, 1}};
    for (const Case& c : cases) {
        // The counts are written directly, so a landing can be judged without playing out any
        // jumps. Three jumps use up the limit.
        tm->JumpCount = 3;
        tm->HitCount = c.hits;
        tm->JudgeLanding();
        EXPECT_EQ(tm->stage(), c.stageAfter) << c.hits << " hits";
        EXPECT_EQ(tm->JumpCount, 0);  // every outcome starts a stage afresh
    }
}

// A miss says why as the stage starts again, and the user reads it before getting control back;
// moving on clears it.
TEST_F(TutorialTest, AMissSaysWhyBeforeControlComesBack) {
    engine::GameObject* notice = make("Miss Notice");
    engine::GameObject* nothing = make("Hit Nothing");
    engine::GameObject* goal = make("Goal Missed");
    tm->MissNotice = notice;
    tm->MissHitNothing = nothing;
    tm->MissGoalMissed = goal;
    // Longer than the 0.3 s after which the stage would otherwise give control, so the notice
    // decides the wait. The two waits overlap: control is back after 1.6 s, before their sum of
    // 1.8 s.
    tm->MissNoticeSeconds = 1.5f;
    TutorialState play;
    play.AenActive = false;
    play.PlayerActivationTime = 0.3f;
    play.JumpLimit = 1;
    play.HitGoal = 1;
    tm->states = {play, play};
    frame();
    EXPECT_FALSE(notice->activeSelf());  // the first start has nothing to say

    struct Case {
        TutorialMiss why;
        engine::GameObject* line;
    } cases[] = {{TutorialMiss::HitNothing, nothing}, {TutorialMiss::GoalMissed, goal}};
    for (const Case& c : cases) {
        // Lets the stage's 0.3 s run out first, so the miss happens while the stage is being
        // played.
        runFor(0.5);
        if (c.why == TutorialMiss::GoalMissed) {
            tm->JumpCount = 1;  // a landing without the hit
            tm->JudgeLanding();
        } else {
            // The reason must be noted before the restart, since the restart is what shows it. For
            // the missed goal, JudgeLanding does both itself.
            tm->NoteMiss(c.why);
            tm->IncrementTutorial(false);
        }
        EXPECT_EQ(tm->stage(), 0);
        EXPECT_EQ(tm->shownMiss(), c.why);
        EXPECT_TRUE(notice->activeSelf());
        EXPECT_TRUE(c.line->activeSelf());
        EXPECT_EQ(nothing->activeSelf() && goal->activeSelf(), false);  // one reason at a time
        runFor(1.0);
        EXPECT_FALSE(figure->Playable) << "control waits for the notice";
        runFor(0.6);
        EXPECT_TRUE(figure->Playable);
        EXPECT_FALSE(notice->activeSelf());
    }
    // A reason noted just before a success must be dropped and not shown on the next stage.
    tm->NoteMiss(TutorialMiss::HitNothing);
    tm->IncrementTutorial(true);
    EXPECT_EQ(tm->shownMiss(), TutorialMiss::None);
    EXPECT_FALSE(notice->activeSelf());
}

// The demonstrator's dash plays in slow motion, so that it can be followed; time runs normally again
// once it has landed.
TEST_F(TutorialTest, TheDemonstratorDashesInSlowMotion) {
    engine::GameObject* aen = make("Demonstrator");
    aen->addComponent<engine::Rigidbody>();
    aen->addComponent<engine::Collider>()->setRadius(0.25f);
    Player* demo = aen->addComponent<Player>();
    demo->Playable = false;
    aen->addComponent<BasicJumpController>();
    tm->AenObject = aen;
    TutorialState watch;
    watch.AenJumpLocations = {{3, 0, 0}};
    watch.PlayerActive = false;
    tm->states = {watch};
    tm->DemoTimeScale = 0.3f;
    double slowest = 1;
    bool dashed = false;
    // Runs until a dash has been seen and has ended. The limit of 600 frames, 10 s, makes a
    // demonstrator that never moves fail the assertion below instead of looping forever.
    for (int i = 0; i < 600 && !(dashed && !demo->jumping); ++i) {
        frame();
        // Stays true once a dash has started, which tells a landing apart from the wait before the
        // jump.
        dashed = dashed || demo->jumping;
        slowest = std::min(slowest, world->time().timeScale);
    }
    ASSERT_TRUE(dashed);
    EXPECT_FLOAT_EQ(float(slowest), 0.3f);
    // The normal speed is checked one frame after the landing, which gives the manager time to
    // restore it.
    frame();
    EXPECT_EQ(world->time().timeScale, 1.0);
    EXPECT_NEAR(aen->transform().position().x, 3.0f, 0.05f);
}

TEST_F(TutorialTest, FinishingGoesToTheGameWhenTheMenuSentThePlayerHere) {
    addScene(GameManager::LOADINGSCENE, "LoadingScene");
    make("GameManager")->addComponent<GameManager>();
    engine::Preferences& prefs = world->context().preferences();
    // The mark that sends the player on to the game. Finishing must reset it to 0, or a later
    // visit to the tutorial would redirect as well.
    prefs.setInt("TutRedirectToPlay", 1);
    // One stage with no waiting time, so the first tap finishes the tutorial.
    tm->states = {tapStage(0)};
    frame();
    frame();
    tap();
    EXPECT_EQ(prefs.getInt("TutorialSeen"), 1);
    EXPECT_EQ(prefs.getInt("TutRedirectToPlay"), 0);
    ASSERT_NE(GameManager::GetGameManager, nullptr);
    // The game is reached through the loading scene, so the test checks the target the manager has
    // stored and not the scene now loaded.
    EXPECT_EQ(GameManager::GetGameManager->LoadAsyncSceneID, GameManager::GAMESCENE);
}

TEST_F(TutorialTest, DamageHalvesTheRangeForASecondAndIsLogged) {
    tm->states = {tapStage(5)};
    frame();
    engine::LogCapture log;
    figure->LoseHealth(1);
    EXPECT_EQ(figure->health, 3);
    EXPECT_EQ(figure->invulTimer, 1.0f);
    // Half of the normal 4.21 is 2.105.
    EXPECT_NEAR(figure->GetJumpDistance(), 2.105f, 1e-4);
    EXPECT_TRUE(log.contains("health = "));
    EXPECT_TRUE(log.contains("3"));
    // 63 frames, just over the one second the timer was set to, so the full range must be back.
    runFor(1.05);
    EXPECT_FLOAT_EQ(figure->GetJumpDistance(), 4.21f);
}

TEST(PageTutorial, TwoTapsInOneFrameAdvanceOnePageAndTheLastLeavesForTheMenu) {
    engine::World world;
    // Leaving the last page loads this scene, so it has to be registered, even with no objects in
    // it.
    world.scenes().registerScene(0, "MainMenu",
                                 nlohmann::json{{"name", "MainMenu"}, {"objects", nlohmann::json::array()}});
    engine::GameObject* pages[3];
    Tutorial* t = world.createObject("Pages")->addComponent<Tutorial>();
    for (int i = 0; i < 3; ++i) {
        pages[i] = world.createObject("Page " + std::to_string(i));
        t->tutorials.push_back(pages[i]);
    }
    world.frame(1.0 / 60);
    EXPECT_TRUE(pages[0]->activeSelf());
    EXPECT_FALSE(pages[1]->activeSelf());
    // Two fingers go down within the same frame. The page may move from 0 to 1 only, or the user
    // would miss a page.
    world.input().feed({engine::InputEvent::Type::TouchDown, 1, {10, 10}, 0, {}});
    world.input().feed({engine::InputEvent::Type::TouchDown, 2, {20, 10}, 0, {}});
    world.frame(1.0 / 60);
    EXPECT_TRUE(pages[1]->activeSelf());
    EXPECT_FALSE(pages[2]->activeSelf());
    // Lifts both fingers first, so that the taps below count as new touches.
    for (int id : {1, 2}) world.input().feed({engine::InputEvent::Type::TouchUp, id, {10, 10}, 0, {}});
    world.frame(1.0 / 60);
    // The first tap goes from page 1 to page 2 and the second leaves the last page, so the scene
    // history holds exactly one load.
    for (int n = 0; n < 2; ++n) {
        world.input().feed({engine::InputEvent::Type::TouchDown, 5, {10, 10}, 0, {}});
        world.frame(1.0 / 60);
        world.input().feed({engine::InputEvent::Type::TouchUp, 5, {10, 10}, 0, {}});
        world.frame(1.0 / 60);
    }
    EXPECT_EQ(world.scenes().history(), std::vector<int>{0});
}
