// The aiming and dashing boss: beat lengths from its hit points, the aim that tracks the figure and
// the charge that freezes it, the dash's sweep and landing, the ray, the cleanup, and the boss in the
// shipped game (boss list, boss bar, boss zoom).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/render/line_renderer.h"
#include "game/enemies/raybringer.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/ui/ui_manager.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kFrameTolerance = 1.5f / 60.0f;

class RaybringerTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 2;
    }

    // A spawned boss with its kind, standing where it is put; the kind starts with the next frame.
    Raybringer* makeBoss(Vec2 at, int health = 30, bool usePrefab = false) {
        BasicEnemy* e = makeEnemy(at, health, 0.3f, "Raybringer");
        e->maxHealth = 30;
        e->IsBoss = true;
        e->enemyType = 5;
        e->despawnsOnPlayerLeave = false;
        Raybringer* r = e->gameObject().addComponent<Raybringer>();
        r->UsePrefab = usePrefab;
        if (usePrefab) {
            addTemplate("Ray", {{"name", "Ray"}, {"children", {{{"name", "Beam"}}}}});
            r->RayPrefab = {"Ray"};
        }
        return r;
    }
    static BasicEnemy* enemyOf(Raybringer* r) { return r->gameObject().getComponent<BasicEnemy>(); }
    static Vec2 at(const Raybringer* r) { return r->transform().position().xy(); }
    // Clears the boss and its path away and puts the figure back, whole, at the origin.
    void nextCase(Raybringer* r) {
        world->destroy(&r->gameObject());
        frame();
        player->transform().setPosition(Vec3(0, 0, 0));
        player->health = Player::maxHealth;
        player->invulTimer = 0;
        gm->gameState = 2;
    }

    // Runs frames until the boss's charge flag reads `want`; returns the game time that took.
    double until(Raybringer* r, bool charging, int limit = 600) {
        double start = world->time().time;
        for (int i = 0; i < limit && r->charging() != charging; ++i) frame();
        EXPECT_EQ(r->charging(), charging) << "never reached";
        return world->time().time - start;
    }

    GameManager* gm = nullptr;
};

TEST_F(RaybringerTest, BeatLengthsFollowTheHealthGates) {
    struct Case {
        int health;
        float cycle;
    };
    Raybringer* r = makeBoss({-3, 0});
    for (Case c : {Case{40, 3}, Case{30, 3}, Case{21, 3}, Case{20, 2}, Case{11, 2}, Case{10, 1}, Case{1, 1},
                   Case{-3, 1}}) {
        enemyOf(r)->health = c.health;
        r->CalculateDashTimer();
        EXPECT_FLOAT_EQ(r->cycleLength(), c.cycle) << "health " << c.health;
        EXPECT_FLOAT_EQ(r->aimTime(), c.cycle * 0.5f) << "health " << c.health;
        EXPECT_FLOAT_EQ(r->chargeTime(), c.cycle * 0.5f) << "health " << c.health;
    }

    // The split follows the aim share; gates need not be the defaults.
    r->AimPercentage = 0.25f;
    r->HealthGates = {5};
    r->Timers = {4, 8};
    enemyOf(r)->health = 5;
    r->CalculateDashTimer();
    EXPECT_FLOAT_EQ(r->aimTime(), 1);
    EXPECT_FLOAT_EQ(r->chargeTime(), 3);

    // Fewer timers than gates: a gate without its timer keeps the last one instead of reading past
    // the list; no timers at all keep the cycle as it was.
    r->Timers = {7};
    r->HealthGates = {1, 2, 3};
    enemyOf(r)->health = 3;
    r->CalculateDashTimer();
    EXPECT_FLOAT_EQ(r->cycleLength(), 7);
    r->Timers.clear();
    r->CalculateDashTimer();
    EXPECT_FLOAT_EQ(r->cycleLength(), 7);
}

TEST_F(RaybringerTest, HitsShortenTheBeatsFromTheNextWaitOn) {
    Raybringer* r = makeBoss({-60, 0});  // far enough that no dash reaches the figure
    frame();                             // the kind starts: first aim beat
    EXPECT_NEAR(until(r, true), 1.5, kFrameTolerance);

    // Hurt down to 20 during the charge: this charge keeps its 1.5 s, the next beats last 1 s.
    runFor(0.5);
    enemyOf(r)->IncrementHealth(-10);
    EXPECT_FLOAT_EQ(r->aimTime(), 1);
    EXPECT_NEAR(until(r, false), 1.0, kFrameTolerance);
    EXPECT_NEAR(until(r, true), 1.0, kFrameTolerance);
    EXPECT_NEAR(until(r, false), 1.0, kFrameTolerance);

    // At 10 or fewer: half a second each.
    enemyOf(r)->IncrementHealth(-10);
    EXPECT_NEAR(until(r, true), 1.0, kFrameTolerance);  // the aim under way was already 1 s long
    EXPECT_NEAR(until(r, false), 0.5, kFrameTolerance);
    EXPECT_NEAR(until(r, true), 0.5, kFrameTolerance);
}

TEST_F(RaybringerTest, AimTracksTheFigureAndTheChargeFreezesThePath) {
    Raybringer* r = makeBoss({-3, 0});
    r->AimColor = {0.5f, 0.9f, 1, 0.5f};
    r->ChargeColor = {1, 0.2f, 0.3f, 1};
    frame();
    frame();
    ASSERT_NE(r->line(), nullptr);
    ASSERT_NE(r->lrgo.get(), nullptr);
    EXPECT_NEAR(r->DashPosition.x, 2, 1e-4);
    EXPECT_NEAR(r->DashPosition.y, 0, 1e-4);

    // The figure moves: the target follows, the face turns to it, the line runs from boss to target.
    player->transform().setPosition(Vec3(0, 4, 0));
    frame();
    Vec2 toPlayer = (Vec2(0, 4) - Vec2(-3, 0)).normalized();
    Vec2 target = Vec2(-3, 0) + toPlayer * 5;
    EXPECT_NEAR(r->DashPosition.x, target.x, 1e-4);
    EXPECT_NEAR(r->DashPosition.y, target.y, 1e-4);
    Vec2 facing = -r->transform().up();
    EXPECT_NEAR(facing.x, toPlayer.x, 1e-4);
    EXPECT_NEAR(facing.y, toPlayer.y, 1e-4);
    const engine::LineRenderer* line = r->line();
    ASSERT_EQ(line->positionCount(), 2u);
    EXPECT_NEAR(line->points[0].x, -3, 1e-4);
    EXPECT_NEAR(line->points[1].x, target.x, 1e-4);
    EXPECT_NEAR(line->points[1].y, target.y, 1e-4);
    EXPECT_EQ(line->startColor, r->AimColor);
    EXPECT_EQ(line->endColor, r->AimColor);
    EXPECT_NEAR(r->lrgo->transform().position().x, -3, 1e-4);
    EXPECT_FLOAT_EQ(line->width, r->LineThickness);

    // Charging: the figure moves on, the path stays, the line takes the charge colour.
    until(r, true);
    frame();
    Vec3 locked = r->DashPosition;
    float turned = r->transform().rotation();
    player->transform().setPosition(Vec3(0, -4, 0));
    frames(5);
    EXPECT_EQ(r->DashPosition, locked);
    EXPECT_EQ(r->transform().rotation(), turned);
    EXPECT_NEAR(line->points[1].x, locked.x, 1e-4);
    EXPECT_NEAR(line->points[1].y, locked.y, 1e-4);
    EXPECT_EQ(line->startColor, r->ChargeColor);
    EXPECT_EQ(line->endColor, r->ChargeColor);
}

TEST_F(RaybringerTest, TheDashHurtsWhatItsPathCrossesAndAlwaysCoversTheFullDistance) {
    // The boss locks its path from (-3, 0) through the figure at the origin to (2, 0); then the
    // figure steps aside by `offset` before the dash. The sweep is half the line's width either side
    // of the path, and the figure's collider has a radius of 0.25.
    struct Case {
        const char* what;
        float offset;
        bool invulnerable;
        bool dashing;
        bool secondCollider;
        int healthLost;
    };
    for (const Case& c : {
             Case{"stays on the path", 0, false, false, false, 2},
             Case{"steps out of the path", 1.0f, false, false, false, 0},
             Case{"just within half the width", 0.25f + 0.05f - 0.01f, false, false, false, 2},
             Case{"just beyond half the width", 0.25f + 0.05f + 0.01f, false, false, false, 0},
             Case{"invulnerable", 0, true, false, false, 2},
             Case{"dashing", 0, false, true, false, 2},
             Case{"two colliders, both crossed", 0, false, false, true, 4},
         }) {
        SCOPED_TRACE(c.what);
        Raybringer* r = makeBoss({-3, 0});
        engine::GameObject* shield = nullptr;
        if (c.secondCollider) {
            shield = make("Shield", &player->gameObject());
            shield->addComponent<engine::Collider>()->setRadius(0.25f);
        }
        frame();
        until(r, true);
        player->transform().setPosition(Vec3(0, c.offset, 0));
        if (c.invulnerable) player->invulTimer = 100;
        if (c.dashing) {
            // Held mid-dash: the figure's own update would carry the dash on and end it.
            player->setEnabled(false);
            player->jumping = true;
        }
        const int before = player->health;
        until(r, false);
        EXPECT_EQ(before - player->health, c.healthLost);
        // Past the figure, exactly the dash length from where it stood, and at rest.
        EXPECT_NEAR(at(r).x, 2, 1e-4);
        EXPECT_NEAR(at(r).y, 0, 1e-4);
        auto* rb = r->gameObject().getComponent<engine::Rigidbody>();
        EXPECT_EQ(rb->velocity(), Vec2(0, 0));
        if (shield) world->destroy(shield);
        player->jumping = false;
        player->setEnabled(true);
        nextCase(r);
    }
}

TEST_F(RaybringerTest, FarFiguresAreApproachedOneDashLengthAtATime) {
    Raybringer* r = makeBoss({-12, 0});
    frame();
    until(r, true);
    until(r, false);
    EXPECT_NEAR(at(r).x, -7, 1e-4);
    EXPECT_EQ(player->health, Player::maxHealth);
    until(r, true);
    until(r, false);
    EXPECT_NEAR(at(r).x, -2, 1e-4);
}

TEST_F(RaybringerTest, RayModePlacesTheRayPastTheMiddleOfThePath) {
    Raybringer* r = makeBoss({0, -4}, 30, true);
    frame();
    frame();
    EXPECT_EQ(r->lrgo.get(), nullptr);
    EXPECT_EQ(r->line(), nullptr);
    engine::GameObject* ray = r->_ray.get();
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->transform().parent(), &r->gameObject());
    // Half the dash length to the middle, then 0.66 of it on: 5.8 units along the path.
    Vec3 p = ray->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -4 + 5.8f, 1e-4);
    // Its right axis points back along the path, toward the boss.
    Vec2 right = ray->transform().right();
    EXPECT_NEAR(right.x, 0, 1e-4);
    EXPECT_NEAR(right.y, -1, 1e-4);

    // The charge leaves the ray where the aim put it.
    until(r, true);
    frame();
    Vec3 locked = ray->transform().position();
    player->transform().setPosition(Vec3(3, 0, 0));
    frames(3);
    EXPECT_EQ(ray->transform().position(), locked);
}

TEST_F(RaybringerTest, ThePathGoesWithTheBoss) {
    struct Case {
        const char* what;
        bool usePrefab;
        bool killed;  // else removed without dying
    };
    for (const Case& c : {Case{"line, killed", false, true}, Case{"ray, killed", true, true},
                          Case{"line, removed", false, false}}) {
        SCOPED_TRACE(c.what);
        Raybringer* r = makeBoss({-3, 0}, 30, c.usePrefab);
        frame();
        engine::Ref<engine::GameObject> path = c.usePrefab ? r->_ray : r->lrgo;
        ASSERT_TRUE(path);
        if (c.killed) {
            enemyOf(r)->IncrementHealth(-30);
            EXPECT_EQ(gm->gameState, 1) << "the boss fight ends with it";
        } else {
            world->destroy(&r->gameObject());
        }
        frame();
        EXPECT_FALSE(path);
        gm->gameState = 2;
    }
}

// The boss as the shipped game has it: the boss list summons it, the HUD's bar and the camera's boss
// zoom find it.
class ShippedRaybringer : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadShippedGame(1));
        for (const auto& e : world->scenes().loadErrors()) ADD_FAILURE() << e;
    }
};

TEST_F(ShippedRaybringer, TheThirdBossLevelSummonsItAndTheBossBarAndZoomFindIt) {
    GameManager* gm = GameManager::GetGameManager;
    Player* player = Player::GetPlayer;
    UIManager* hud = UIManager::GetUIManager;
    ASSERT_TRUE(gm && player && hud);
    gm->SkillPointTotal = 8;  // the boss level that meets bosses[2]
    gm->IncrementScore(1e7f);
    ASSERT_EQ(gm->gameState, 2);
    EXPECT_EQ(gm->BossID, 5);
    frame();
    Raybringer* r = world->findFirst<Raybringer>();
    ASSERT_NE(r, nullptr);
    BasicEnemy* e = r->gameObject().getComponent<BasicEnemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->health, 30);
    ASSERT_GE(hud->BossHealthBars.size(), 3u);
    EXPECT_TRUE(hud->BossHealthBars[2]->activeSelf());

    e->IncrementHealth(-6);
    for (auto& img : hud->BossHealthBarImages)
        if (img) {
            EXPECT_NEAR(img->fillAmount, 24.0f / 30.0f, 1e-5);
        }

    // Within the lock-on distance the camera zooms for it, wider the farther it stands.
    auto zoomAt = [&](float d) {
        r->transform().setPosition(Vec3(player->transform().position().xy() + Vec2(d, 0)));
        player->SetCameraDistance();
        return player->bossOrthSize;
    };
    float near = zoomAt(4), far = zoomAt(6);
    EXPECT_GT(near, 0);
    EXPECT_NEAR(far / near, 1.75f / 1.5f, 1e-4);
}

}  // namespace
