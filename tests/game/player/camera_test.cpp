// The figure's zoom goals, the boss zoom, the camera follow, the shake and the zoom-scaled objects.
#include <gtest/gtest.h>

#include <cmath>

#include "game/enemies/clutcher.h"
#include "game/enemies/hunter.h"
#include "game/enemies/raybringer.h"
#include "game/flow/game_manager.h"
#include "game/player/camera_follow.h"
#include "engine/render/particle_burst.h"
#include "game/player/player_fixture.h"
#include "game/player/player_follow.h"
#include "game/player/scale_with_orth_script.h"
#include "game/player/shake_script.h"
#include "game/player/simple_camera_follow.h"
#include "game/tutorial/player_tut.h"
#include "game/ui/ui_orientation_script.h"
#include "game/upgrades/fast_travel.h"
#include "game/enemies/gunner.h"

namespace dashlight::testing {
namespace {

using engine::ScreenOrientation;
using engine::Vec3;

// Steps the figure's zoom and the components around the camera by hand, then compares the results
// with worked-out numbers. The zoom runs in two stages: SetCameraDistance sets targetOrthSize and
// bossOrthSize, then MoveCameraTowardsTarget brings the camera nearer to the goal, so zoomStep
// calls them in that order. Boss tests first need bossFight, which puts the game in state 2, and
// then boss, which builds each kind with the component that marks it. The follow, shake, scale and
// backdrop tests add one component to the fixture's scene and run it by frames or by a direct
// call.
class CameraTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Fixes the base of the zoom arithmetic, so the expected values below hold whatever
        // default the figure carries.
        player->defaultOrthSize = 5;
    }

    // Forces the screen orientation the figure sees. Automatic refresh is switched off so that the
    // chosen value stands, and the shared UIOS pointer moves to the newest switcher, so a later
    // call in the same test replaces the earlier one.
    void orientation(ScreenOrientation o) {
        auto* s = make("Switcher")->addComponent<UIOrientationScript>();
        s->AutoRefreshOrientation = false;
        s->_o = o;
        UIOrientationScript::UIOS = s;
    }
    // State 2 is what lets the boss zoom act; when a test sets the state back to 1, bossOrthSize
    // returns to 0.
    GameManager* bossFight() {
        GameManager* gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 2;
        return gm;
    }
    // The hunter (type 3) stands where its parent stands: the boss enemy is its body child.
    BasicEnemy* boss(int type, engine::Vec2 at) {
        BasicEnemy* e = makeEnemy(at, 8, 0.3f, "Boss " + std::to_string(type));
        e->IsBoss = true;
        e->enemyType = type;
        if (type == 5) e->gameObject().addComponent<Raybringer>();
        if (type == 4) e->gameObject().addComponent<Clutcher>();  // a segment of the chain
        // The root is placed first and the body then sits at local zero, so both share one point.
        // A test that wants to move this boss has to move the root, and the body goes along.
        if (type == 3) {
            engine::GameObject* root = make("Hunter");
            root->transform().setPosition(Vec3(at));
            e->transform().setParent(root);
            e->transform().setLocalPosition(Vec3(0, 0, 0));
            root->addComponent<Hunter>()->HunterBody = &e->gameObject();
        }
        return e;
    }
    // One zoom step as the figure takes it in a frame of dt seconds.
    void zoomStep(float dt) {
        // The frame time is written directly, so one step covers exactly dt without running a
        // world frame that would take zoom steps of its own.
        world->time().deltaTime = dt;
        player->SetCameraDistance();
        player->MoveCameraTowardsTarget();
    }
};

// A bonus of 4.21 doubles the goal from 5 to 10, and either portrait orientation multiplies it by
// 16/9: 5 becomes 8.889 and 10 becomes 17.778. Outside a boss fight the boss goal stays 0.
TEST_F(CameraTest, ZoomGoalFollowsTheRangeAndTurnsWithThePortraitScreen) {
    struct Case {
        ScreenOrientation o;
        float bonus, target;
    };
    for (Case c : {Case{ScreenOrientation::LandscapeLeft, 0, 5}, Case{ScreenOrientation::LandscapeRight, 4.21f, 10},
                   Case{ScreenOrientation::Portrait, 0, 8.889f},
                   Case{ScreenOrientation::PortraitUpsideDown, 4.21f, 17.778f}}) {
        orientation(c.o);
        player->JumpDistanceBonus = c.bonus;
        player->SetCameraDistance();
        EXPECT_NEAR(player->targetOrthSize, c.target, 1e-3) << int(c.o) << " bonus " << c.bonus;
        EXPECT_EQ(player->bossOrthSize, 0);
    }
}

TEST_F(CameraTest, RangeShrinkDoesNotZoomButTheIndicatorFollowsTheGoal) {
    player->JumpDistanceBonus = 4.21f;
    // A running health loss timer shrinks the range indicator but must leave the zoom goal at 10,
    // as if the timer were 0.
    player->healthLossTimer = 1;
    zoomStep(0.5f);
    EXPECT_NEAR(player->targetOrthSize, 10, 1e-4);
    EXPECT_NEAR(camera->orthographicSize, 7.5f, 1e-4);  // halfway in half a second
    Vec3 s = player->transform().find("Range")->transform().localScale();
    // s = 1.6 / (1 + 1) = 0.8, k = 10 / 5 = 2
    EXPECT_NEAR(s.x, 1.6f, 1e-4);
    EXPECT_NEAR(s.y, 1.6f, 1e-4);
    // Depth takes only the zoom ratio k = 2, not the shrink s, which is why it differs from x and
    // y.
    EXPECT_NEAR(s.z, 2, 1e-4);
}

TEST_F(CameraTest, HunterFourUnitsAwayGivesTheBossZoomApproachedAtAThirdOfTheRate) {
    bossFight();
    boss(3, {4, 0});
    zoomStep(0.3f);
    // e = 0.5 * 5 * 8 / 4.21 = 4.751; 4.751 + 4 * 4.751 / 8 = 7.126
    EXPECT_NEAR(player->bossOrthSize, 7.126f, 1e-3);
    EXPECT_NEAR(player->targetOrthSize, 5, 1e-4);
    // The step is a third of dt: 0.3 / 3 = 0.1 of the way from 5 to 7.126, about 5.213. An
    // ordinary zoom would have covered 0.3 of it.
    EXPECT_NEAR(camera->orthographicSize, 5 + (7.126f - 5) * 0.1f, 1e-3);
}

// Bosses are added from the lowest priority to the highest, at distances 2, 5, 6 and 3. The winner
// is at times farther and at times nearer than the one before, so a rule that picked the nearest
// or the farthest boss would fail somewhere along the way.
TEST_F(CameraTest, BossPositionPrefersHunterThenGunnerThenRaybringerThenTheChainsMiddle) {
    bossFight();
    // Each kind stands at a different distance; the zoom tells which one was taken.
    auto zoomFor = [](float d) {
        float e = 0.5f * 5 * 8 / 4.21f;
        return e + d * e / 8;
    };
    boss(4, {0, 1});
    boss(4, {0, 3});  // the chain's middle is 2 away
    player->SetCameraDistance();
    EXPECT_NEAR(player->bossOrthSize, zoomFor(2), 1e-3);
    boss(5, {5, 0});
    player->SetCameraDistance();
    EXPECT_NEAR(player->bossOrthSize, zoomFor(5), 1e-3);
    boss(6, {0, -6})->gameObject().addComponent<Gunner>();
    player->SetCameraDistance();
    EXPECT_NEAR(player->bossOrthSize, zoomFor(6), 1e-3);
    // At 1 unit this enemy would give a zoom of about 5.34 if it were taken, against 6.53 for the
    // hunter at 3.
    makeEnemy({1, 0}, 3);  // not a boss: never the target
    boss(3, {-3, 0});
    player->SetCameraDistance();
    EXPECT_NEAR(player->bossOrthSize, zoomFor(3), 1e-3);
}

// At distance 2 the boss goal is about 5.94. Once the boss is 20 away the goal is neither
// recomputed nor cleared, so the zoom does not jump in mid-fight; only leaving state 2 resets it.
TEST_F(CameraTest, BossZoomStaysBeyondLockOnUntilTheFightEnds) {
    GameManager* gm = bossFight();
    BasicEnemy* b = boss(3, {2, 0});
    player->SetCameraDistance();
    float near = player->bossOrthSize;
    EXPECT_GT(near, 0);
    b->transform().parent()->transform().setPosition(Vec3(20, 0, 0));
    player->SetCameraDistance();
    EXPECT_EQ(player->bossOrthSize, near);
    gm->gameState = 1;
    player->SetCameraDistance();
    EXPECT_EQ(player->bossOrthSize, 0);
}

TEST_F(CameraTest, FastTravelMapZoomsOutToTheMapAndKeepsTheIndicatorInProportion) {
    FastTravel::MapToggled = true;
    zoomStep(1.0f);
    EXPECT_EQ(player->targetOrthSize, FastTravel::DisplayAreaOrth);
    EXPECT_NEAR(camera->orthographicSize, FastTravel::DisplayAreaOrth, 1e-3);  // min(1, dt) = 1: arrives
    Vec3 s = player->transform().find("Range")->transform().localScale();
    EXPECT_NEAR(s.z, FastTravel::DisplayAreaOrth / 5, 1e-3);
}

// One late update covers nine tenths of the way to the figure's x and y at depth -15: x goes from
// 0 to 9, and z from -10 to -10 - 0.9 * 5 = -14.5. The direct call keeps it to a single step.
TEST_F(CameraTest, CameraFollowCoversAFixedFractionAndStaysWithoutAFigure) {
    auto* follow = camera->gameObject().addComponent<CameraFollow>();
    player->transform().setPosition(Vec3(10, -10, 0));
    follow->onLateUpdate();
    EXPECT_NEAR(camera->transform().position().x, 9, 1e-4);
    EXPECT_NEAR(camera->transform().position().y, -9, 1e-4);
    EXPECT_NEAR(camera->transform().position().z, -14.5f, 1e-4);

    // Before a run or after game over the figure is inactive: with no tutorial figure, no move.
    player->gameObject().setActive(false);
    Vec3 before = camera->transform().position();
    frames(5);
    EXPECT_EQ(camera->transform().position(), before);

    engine::GameObject* tut = make("Tutorial Figure");
    tut->transform().setPosition(Vec3(-1, 2, 0));
    follow->PlayerTutTarget = tut;
    // With an intensity of 1 the camera arrives in one call, so the position can be compared
    // exactly.
    follow->LerpIntensity = 1;
    follow->onLateUpdate();
    EXPECT_EQ(camera->transform().position(), Vec3(-1, 2, -15));
}

// No frame runs between creating the tutorial figure and adding the follow component, and the test
// never assigns PlayerTutTarget: the component has to find the figure by itself.
TEST_F(CameraTest, CameraFollowFindsTheTutorialFigureBeforeItsFirstFrame) {
    engine::GameObject* tut = make("Tutorial Figure");
    world->beginBatch();
    tut->addComponent<PlayerTut>();
    world->endBatch();
    tut->setActive(true);
    auto* follow = camera->gameObject().addComponent<CameraFollow>();
    player->gameObject().setActive(false);
    frame();
    EXPECT_EQ(follow->PlayerTutTarget.get(), tut);
}

TEST_F(CameraTest, ShakeRunsAcrossItsDirectionAndDecaysToRest) {
    engine::GameObject* o = make("Shaken");
    auto* shake = o->addComponent<ShakeScript>();
    shake->Frequency = 0;  // cos 0 = 1: every frame's offset is the amplitude itself
    shake->SetShake(0.5f, {0, 3});
    EXPECT_EQ(shake->nVector, engine::Vec2(0, 1));
    EXPECT_EQ(shake->_amp, shake->Amplitude);
    frame();
    // Direction (0, 1) moves along x only.
    EXPECT_NEAR(o->transform().position().x, shake->Amplitude, 1e-5);
    EXPECT_EQ(o->transform().position().y, 0);
    // The shake lasts 0.5 seconds, so a full second runs well past its end, where both the time
    // left and the amplitude must be exactly 0.
    runFor(1);
    EXPECT_EQ(shake->_timeLeft, 0);
    EXPECT_EQ(shake->_amp, 0);
    Vec3 rest = o->transform().position();
    frames(3);
    EXPECT_EQ(o->transform().position(), rest);  // the offsets stay, the object is not put back
    // Offsets add up frame after frame, so the resting place lies farther out than the one
    // amplitude of the first frame.
    EXPECT_GT(rest.x, shake->Amplitude);

    shake->SetShake(1, {1, 0});  // along x: moves along y
    frame();
    EXPECT_EQ(o->transform().position().x, rest.x);
    EXPECT_GT(o->transform().position().y, 0);
}

// Between the two zoom limits the factor is linear: at 7.5 it is 1 + 2 * 2.5 / 5 = 2, so the
// starting x of 2 becomes 4. Below the minimum it stays at 1, and above the maximum it drops
// straight to 0.
TEST_F(CameraTest, ScaleWithOrthShowsMaximumScaleAtMaximumOrthAndHidesJustAbove) {
    engine::GameObject* o = make("Scaled");
    o->transform().setLocalScale({2, 2, 1});
    auto* s = o->addComponent<ScaleWithOrthScript>();
    s->MinimumScale = 1;
    s->MaximumScale = 3;
    s->MinimumOrth = 5;
    s->MaximumOrth = 10;
    player->gameObject().setActive(false);  // the zoom is set by hand here
    frame();
    struct Case {
        float orth, factor;
    };
    for (Case c : {Case{4, 1}, Case{5, 1}, Case{7.5f, 2}, Case{10, 3}, Case{10.001f, 0}, Case{40, 0}}) {
        camera->orthographicSize = c.orth;
        frame();
        Vec3 got = o->transform().localScale();
        EXPECT_NEAR(got.x, 2 * c.factor, 1e-4) << "zoom " << c.orth;
        EXPECT_NEAR(got.z, 1 * c.factor, 1e-4) << "zoom " << c.orth;
    }
    // Back below the maximum it shows again, from the scale it started with.
    camera->orthographicSize = 10;
    frame();
    // Had the factor been applied to the current scale, the object would have stayed at 0 after
    // being hidden; 2 * 3 = 6 shows that the starting scale is kept.
    EXPECT_NEAR(o->transform().localScale().x, 6, 1e-4);
}

TEST_F(CameraTest, BackdropRidesOverTheActiveFigureOnly) {
    auto* backdrop = make("Backdrop")->addComponent<simpleCameraFollow>();
    player->transform().setPosition(Vec3(3, 4, 0));
    frame();
    EXPECT_EQ(backdrop->transform().position(), Vec3(3, 4, 10));
    // The figure moves while inactive, so a backdrop that read its position regardless would end
    // at -8.
    player->gameObject().setActive(false);
    player->transform().setPosition(Vec3(-8, 0, 0));
    frame();
    EXPECT_EQ(backdrop->transform().position(), Vec3(3, 4, 10));
}

TEST_F(CameraTest, StartBurstPlaysOnceARunOnTheFigure) {
    engine::GameObject* controller = make("GameManager");
    controller->setTag("GameController");
    GameManager* gm = controller->addComponent<GameManager>();
    engine::GameObject* o = make("Start Burst");
    world->beginBatch();
    auto* burst = o->addComponent<engine::ParticleBurst>();
    // Set inside the batch, before the component wakes, so that creating the burst emits nothing
    // and the count of 0 below means what it says.
    burst->emitOnEnable = false;
    // Particles outlive the whole test, so aliveCount grows only when a burst is emitted and never
    // falls between the checks.
    burst->lifetimeMin = burst->lifetimeMax = 5;
    o->addComponent<PlayerFollow>();
    world->endBatch();
    player->transform().setPosition(Vec3(2, -1, 0));

    gm->gameState = 0;  // no run yet: it follows but does not play
    frame();
    EXPECT_EQ(o->transform().position(), Vec3(2, -1, 0));
    EXPECT_EQ(burst->aliveCount(), 0u);

    gm->gameState = 1;
    gm->playedOnce = false;
    frame();
    EXPECT_TRUE(gm->playedOnce);
    size_t once = burst->aliveCount();
    EXPECT_GT(once, 0u);
    frames(3);
    EXPECT_EQ(burst->aliveCount(), once);  // no second burst in the same run
    gm->playedOnce = false;                // the next run start clears it
    frame();
    EXPECT_GT(burst->aliveCount(), once);
}

}  // namespace
}  // namespace dashlight::testing
