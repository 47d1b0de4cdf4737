// The gunner: its cycle of reload, cooldown and shots, what minions cost, which one it fires, the
// orbit, the distance it keeps, and the shipped boss in the game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/ui/image.h"
#include "game/enemies/gunner.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/ui/ui_manager.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using engine::Vec3;

namespace {

class GunnerTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 2;
        // Minions fly through the figure; this is not about the figure's health.
        player->invulTimer = 1e6f;
        addTemplate("Minion", {{"name", "Minion"},
                               {"components",
                                {{{"type", "Rigidbody"}, {"drag", 0}},
                                 {{"type", "CircleCollider"}, {"radius", 0.1}, {"isTrigger", true}},
                                 {{"type", "BasicEnemy"},
                                  {"health", 1},
                                  {"maxHealth", 1},
                                  {"spawned", true},
                                  {"IsMove", false}}}}});
    }

    Gunner* makeGunner(Vec2 at, int health = 30) {
        engine::GameObject* o = make("Gunner");
        o->transform().setPosition(Vec3(at));
        world->beginBatch();
        o->addComponent<engine::Rigidbody>();
        o->addComponent<engine::Collider>()->setRadius(0.4f);
        BasicEnemy* e = o->addComponent<BasicEnemy>();
        e->enemyType = 6;
        e->IsBoss = true;
        e->health = health;
        e->maxHealth = std::max(health, 30);
        e->spawned = true;
        e->IsMove = false;
        e->despawnsOnPlayerLeave = false;
        Gunner* g = o->addComponent<Gunner>();
        g->MinionPrefab = {"Minion"};
        world->endBatch();
        return g;
    }
    static int healthOf(const Gunner* g) { return g->gameObject().getComponent<BasicEnemy>()->health; }
    static int chambered(const Gunner* g) {
        int n = 0;
        for (int i = 0; i < g->slots(); ++i) n += g->inChamber(i);
        return n;
    }
    static int alive(const Gunner* g) {
        int n = 0;
        for (int i = 0; i < g->slots(); ++i) n += g->minion(i) != nullptr;
        return n;
    }
    static Vec2 velocityOf(const engine::GameObject* o) {
        return o->getComponent<engine::Rigidbody>()->velocity();
    }
    static Vec2 at(const engine::GameObject* o) { return o->transform().position().xy(); }
    double now() const { return world->time().time; }

    GameManager* gm = nullptr;
};

TEST_F(GunnerTest, InRangeItReloadsAtOnceWaitsTheCooldownThenFiresNearestFirstEveryShotCooldown) {
    Gunner* g = makeGunner({4, 0});
    g->AngularSpeed = 0;
    g->OrbitSpeed = 0;  // the minions stay where they are put
    frame();
    ASSERT_EQ(g->slots(), 6);
    EXPECT_EQ(alive(g), 6);
    EXPECT_EQ(chambered(g), 6);
    EXPECT_EQ(healthOf(g), 30 - 6 * 3);
    EXPECT_FLOAT_EQ(g->cooldown(), 10);
    const double reloadedAt = now();

    // Distances to the figure 5, 2, 3, 6, 3, 4: the tie between slots 2 and 4 goes to 2.
    const Vec2 spots[6] = {{0, 5}, {2, 0}, {0, 3}, {6, 0}, {3, 0}, {0, 4}};
    std::vector<engine::GameObject*> minions;
    for (int i = 0; i < 6; ++i) {
        minions.push_back(g->minion(i));
        minions.back()->transform().setPosition(Vec3(spots[i]));
    }

    std::vector<int> order;
    std::vector<double> times;
    std::set<int> fired;
    while (order.size() < 6 && now() < reloadedAt + 13) {
        frame();
        for (int i = 0; i < 6; ++i) {
            if (g->inChamber(i) || fired.count(i)) continue;
            fired.insert(i);
            order.push_back(i);
            times.push_back(now());
            // Aimed at the figure from where the minion stood, at the shot force.
            Vec2 v = velocityOf(minions[size_t(i)]);
            EXPECT_NEAR(v.length(), 10, 1e-3) << "slot " << i;
            EXPECT_GT(Vec2::dot(v.normalized(), (Vec2{} - spots[i]).normalized()), 0.9999f) << "slot " << i;
        }
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5, 0, 3}));
    ASSERT_EQ(times.size(), 6u);
    EXPECT_NEAR(times[0] - reloadedAt, 10, kFrame + 1e-3);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.2, kFrame + 1e-3) << i;
    EXPECT_EQ(healthOf(g), 12) << "shots cost nothing";

    // With none chambered the next action is a reload: the flying minions come back, free of charge.
    runFor(0.25);
    EXPECT_EQ(chambered(g), 6);
    EXPECT_EQ(healthOf(g), 12);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(g->minion(i), minions[size_t(i)]) << "the same minion in slot " << i;
    EXPECT_GT(g->cooldown(), 9.9f);
}

TEST_F(GunnerTest, AKilledMinionLeavesTheChamberAndTheNextReloadBuysItAgain) {
    Gunner* g = makeGunner({4, 0});
    g->OrbitSpeed = 0;
    frame();
    for (int i = 0; i < 6; ++i) g->minion(i)->transform().setPosition(Vec3(3.0f + float(i) * 0.5f, 0));
    engine::GameObject* nearest = g->minion(0);
    engine::GameObject* survivor = g->minion(1);
    nearest->getComponent<BasicEnemy>()->IncrementHealth(-1);
    EXPECT_EQ(g->minion(0), nullptr) << "a dead minion is gone at once";
    frame();
    EXPECT_FALSE(g->inChamber(0));

    g->ShootMinion();
    EXPECT_FALSE(g->inChamber(1)) << "the nearest living minion goes";
    EXPECT_GT(velocityOf(survivor).length(), 9.9f);
    EXPECT_EQ(chambered(g), 4);

    const int before = healthOf(g);
    g->ReloadMinions();
    EXPECT_EQ(healthOf(g), before - 3) << "only the empty slot is bought";
    EXPECT_EQ(chambered(g), 6);
    ASSERT_NE(g->minion(0), nullptr);
    EXPECT_EQ(at(g->minion(0)), Vec2(4, 0)) << "a new minion starts at the gunner";
    EXPECT_EQ(g->minion(1), survivor);
}

TEST_F(GunnerTest, MinionsAreBoughtWithThreeHitPointsEachWhileTheGunnerHasFive) {
    struct Case {
        int health, bought, left;
    };
    for (Case c : {Case{4, 0, 4}, Case{5, 1, 2}, Case{7, 1, 4}, Case{8, 2, 2}, Case{11, 3, 2},
                   Case{30, 6, 12}, Case{40, 6, 22}}) {
        Gunner* g = makeGunner({40, 0}, c.health);  // out of range: it only approaches
        frame();
        ASSERT_EQ(alive(g), 0);
        g->ReloadMinions();
        EXPECT_EQ(alive(g), c.bought) << c.health;
        EXPECT_EQ(chambered(g), c.bought) << c.health;
        EXPECT_EQ(healthOf(g), c.left) << c.health;
        for (int i = 0; i < c.bought; ++i) EXPECT_NE(g->minion(i), nullptr) << "slots fill in order";
        for (int i = 0; i < 6; ++i)
            if (engine::GameObject* m = g->minion(i)) world->destroy(m);
        world->destroy(&g->gameObject());
        world->flushDestroyed();
    }
}

TEST_F(GunnerTest, BelowFiveWithNoMinionsItTriesToReloadAgainAfterEveryCooldown) {
    Gunner* g = makeGunner({4, 0}, 4);
    std::vector<double> reloads;
    float last = 0;
    while (now() < 25) {
        frame();
        if (g->cooldown() > last) reloads.push_back(now());
        last = g->cooldown();
    }
    EXPECT_EQ(alive(g), 0);
    EXPECT_EQ(healthOf(g), 4);
    ASSERT_EQ(reloads.size(), 3u);
    EXPECT_NEAR(reloads[1] - reloads[0], 10, kFrame + 1e-3);
    EXPECT_NEAR(reloads[2] - reloads[1], 10, kFrame + 1e-3);
}

TEST_F(GunnerTest, SlotsOrbitCounterClockwiseFromStraightUpAndCloseInAtOrbitSpeed) {
    engine::LogCapture log;
    Gunner* g = makeGunner({4, 2});
    g->AngularSpeed = 0;
    g->OrbitDistance = 1.5f;
    frame();
    // A new minion starts at the gunner and moves at most OrbitSpeed a second toward its spot; its
    // velocity is left alone.
    frame();
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(Vec2::distance(at(g->minion(i)), {4, 2}), 1.0f / 60, 1e-4) << i;
        EXPECT_EQ(velocityOf(g->minion(i)), Vec2(0, 0)) << i;
    }
    EXPECT_TRUE(log.contains("angle for i = 1 is 60"));
    EXPECT_TRUE(log.contains("angle for i = 5 is 300"));
    runFor(2);
    const float s = 1.5f * std::sqrt(3.0f) / 2;
    const Vec2 want[6] = {{4, 3.5f}, {4 - s, 2.75f}, {4 - s, 1.25f},
                          {4, 0.5f}, {4 + s, 1.25f}, {4 + s, 2.75f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(at(g->minion(i)).x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(at(g->minion(i)).y, want[i].y, 1e-4) << i;
    }

    // The ring turns at AngularSpeed degrees a second; the angle stays within one turn.
    g->AngularSpeed = 90;
    runFor(1);
    EXPECT_NEAR(g->orbitAngle(), 90, 1);
    g->AngularSpeed = 1000;
    for (int i = 0; i < 200; ++i) {
        frame();
        ASSERT_GT(g->orbitAngle(), 0);
        ASSERT_LE(g->orbitAngle(), 360);
    }
}

TEST_F(GunnerTest, ApproachesFromBeyondRangeWithoutFiringAndBacksAwayWhenTooClose) {
    struct Case {
        float x;      // the gunner's start on the x axis; the figure is at the origin
        float moved;  // along x in one frame
        bool reloads;
    };
    const float step = 2.0f / 60;
    for (Case c : {Case{10, -step, false}, Case{6.5f, -step, false}, Case{4, 0, true}, Case{1, step, true},
                   Case{-1, -step, true}}) {
        Gunner* g = makeGunner({c.x, 0});
        frame();
        EXPECT_NEAR(g->transform().position().x - c.x, c.moved, 1e-5) << c.x;
        EXPECT_NEAR(g->transform().position().y, 0, 1e-6) << c.x;
        EXPECT_EQ(alive(g) > 0, c.reloads) << c.x;
        for (int i = 0; i < g->slots(); ++i)
            if (engine::GameObject* m = g->minion(i)) world->destroy(m);
        world->destroy(&g->gameObject());
        world->flushDestroyed();
    }
}

// The shipped game: the gunner is the fourth boss, its bar and the boss zoom follow it.
class ShippedGunner : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadShippedGame(1));
    }
};

TEST_F(ShippedGunner, TheFourthBossIsTheGunnerAndItsBarAndTheZoomFollowIt) {
    GameManager* gm = GameManager::GetGameManager;
    Player* player = Player::GetPlayer;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(player, nullptr);
    gm->SkillPointTotal = 11;  // the fixed draw at this level takes the fourth boss
    gm->SpawnBoss();
    EXPECT_EQ(gm->gameState, 2);
    EXPECT_EQ(gm->BossID, 6);
    Gunner* g = world->findFirst<Gunner>();
    ASSERT_NE(g, nullptr);
    BasicEnemy* e = g->gameObject().getComponent<BasicEnemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsBoss);
    UIManager* hud = UIManager::GetUIManager;
    ASSERT_NE(hud, nullptr);
    ASSERT_EQ(hud->BossHealthBars.size(), 4u);
    EXPECT_TRUE(hud->BossHealthBars[3]->activeSelf());

    // Brought within range, it buys its ring; the bar shows what that cost.
    const Vec3 p = player->transform().position();
    g->transform().setPosition(p + Vec3(4, 0, 0));
    frame();
    ASSERT_GT(g->slots(), 0);
    for (int i = 0; i < g->slots(); ++i) {
        ASSERT_NE(g->minion(i), nullptr) << i;
        EXPECT_NE(g->minion(i)->getComponent<engine::Rigidbody>(), nullptr) << "a minion needs a body";
    }
    EXPECT_LT(e->health, e->maxHealth);
    for (auto& img : hud->BossHealthBarImages) {
        if (!img) continue;
        EXPECT_NEAR(img->fillAmount, float(e->health) / float(e->maxHealth), 1e-5);
    }

    // The boss zoom is measured from the gunner: e on top of the figure, growing by e / lock-on
    // distance with every unit between them.
    g->transform().setPosition(player->transform().position());
    player->SetCameraDistance();
    const float edge = player->bossOrthSize;
    EXPECT_GT(edge, 0);
    g->transform().setPosition(player->transform().position() + Vec3(0, -3, 0));
    player->SetCameraDistance();
    EXPECT_NEAR(player->bossOrthSize, edge + 3 * edge / player->camLockonDistance, 1e-3);
}

}  // namespace
