// The waster: a fan of three every second once spawned in, a hit point per volley, the quiet end
// after the last one, and the shipped waster with its bullets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene_manager.h"
#include "game/enemies/bullet.h"
#include "game/enemies/waster.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/player/shake_script.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using engine::Vec3;

namespace {

// Steps a small world frame by frame and reads what a waster does from the Bullet components that
// turn up in it. The fixture registers the Shot template first, because makeWaster builds a waster
// that fires it by name; a running game manager and a kill counter show that using up its hit
// points brings neither score nor a kill. Bullets are looked up in the whole world, so leftovers
// must be destroyed before the next count. A second fixture checks the waster's own template in
// the shipped game scene.
class WasterTest : public dashlight::testing::PlayerFixture {
  protected:
    // The base SetUp comes first, as it provides the world and the hub used below. State 1 is a
    // running game. The shot has no drag, so its flight is not slowed.
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 1;
        hub->OnKill.add([this] { ++kills; });
        addTemplate("Shot", {{"name", "Shot"},
                             {"components",
                              {{{"type", "Rigidbody"}, {"drag", 0}},
                               {{"type", "CircleCollider"}, {"radius", 0.05}, {"isTrigger", true}},
                               {{"type", "Bullet"}, {"vel", 0.5}}}}});
    }

    // Health, the spawned flag and the prefab are in place when the batch closes. With IsMove off
    // the waster stays at the given point, which the aim checks rely on; passing spawned as false
    // sends it through the spawn-in first.
    Waster* makeWaster(Vec2 at, int health, bool spawned = true) {
        engine::GameObject* o = make("Waster");
        o->transform().setPosition(Vec3(at));
        world->beginBatch();
        o->addComponent<engine::Rigidbody>();
        o->addComponent<engine::Collider>()->setRadius(0.3f);
        BasicEnemy* e = o->addComponent<BasicEnemy>();
        e->health = health;
        e->maxHealth = health;
        e->spawned = spawned;
        e->IsMove = false;
        Waster* w = o->addComponent<Waster>();
        w->bulletPrefab = {"Shot"};
        world->endBatch();
        return w;
    }
    std::vector<Bullet*> bullets() const { return world->findAll<Bullet>(); }
    double now() const { return world->time().time; }
    // Frames until the first bullet appears (or the limit); returns the game time then.
    double untilFirstVolley(double limit) {
        while (bullets().empty() && now() < limit) frame();
        // The limit is a point on the game clock, not a span from the call. On a time-out the time
        // returned is at or past the limit, so the caller's check on it fails.
        return now();
    }

    GameManager* gm = nullptr;
    int kills = 0;
};

TEST_F(WasterTest, OnceASecondAFanOfThreeLeavesTheWasterAimedAtTheFigure) {
    Waster* w = makeWaster({3, 4}, 3);
    // The figure stands at the origin, so from (3, 4) the aim is (-0.6, -0.8).
    const Vec2 d = Vec2(-3, -4).normalized();
    const double fired = untilFirstVolley(3);
    // Bullets are seen only after a whole frame, so the volley may show up to one frame late.
    EXPECT_NEAR(fired, 1.0, kFrame + 1e-3);
    std::vector<Bullet*> fan = bullets();
    ASSERT_EQ(fan.size(), 3u);
    const float angles[3] = {-30, 0, 30};
    for (size_t i = 0; i < 3; ++i) {
        // The comparison by index needs the bullets in firing order. For +30, (-0.6, -0.8) turns
        // into about (-0.12, -0.99), and for -30 into about (-0.92, -0.39).
        const Vec2 want = d.rotated(angles[i]);  // counter-clockwise for positive angles
        EXPECT_NEAR(fan[i]->velocityVector.x, want.x, 1e-5) << i;
        EXPECT_NEAR(fan[i]->velocityVector.y, want.y, 1e-5) << i;
        Vec2 up = fan[i]->transform().up();
        EXPECT_NEAR(up.x, want.x, 1e-4) << "turned along its flight, " << i;
        EXPECT_NEAR(up.y, want.y, 1e-4) << "turned along its flight, " << i;
        EXPECT_NEAR(Vec2::distance(fan[i]->transform().position().xy(), {3, 4}), 0, 0.05f) << i;
    }
    // The -30 bullet is turned clockwise from the aim: on the figure's right as seen from the waster.
    EXPECT_LT(Vec2::signedAngle(d, fan[0]->velocityVector), 0);

    for (Bullet* b : fan) world->destroy(&b->gameObject());
    world->flushDestroyed();
    runFor(0.9);
    EXPECT_TRUE(bullets().empty()) << "no volley within the second after one";
    const double second = untilFirstVolley(4);
    EXPECT_NEAR(second - fired, 1.0, kFrame + 1e-3);
    // Two volleys at one hit point each take 3 down to 1.
    EXPECT_EQ(w->gameObject().getComponent<BasicEnemy>()->health, 1);
}

TEST_F(WasterTest, EachVolleyCostsAHitPointAndTheLastOneRemovesItWithoutAKill) {
    for (int health : {1, 2, 4}) {
        Waster* w = makeWaster({0, 5}, health);
        // The reference turns false when the waster is destroyed, so the loop can test it before
        // touching the shake.
        engine::Ref<engine::GameObject> o = &w->gameObject();
        auto* shake = o->getComponent<ShakeScript>();
        const float score = gm->sessionScore;
        int volleys = 0;
        size_t seen = 0;
        bool shookAfterEveryHurt = true;
        // The 20 is on the one clock shared by the three rounds, which need about 1 + 2 + 4 = 7
        // seconds together.
        while (o && now() < 20) {
            frame();
            size_t n = bullets().size();
            if (n > seen) {
                ++volleys;
                if (o && shake->_timeLeft <= 0) shookAfterEveryHurt = false;
            }
            seen = n;
        }
        EXPECT_FALSE(o) << health;
        EXPECT_EQ(volleys, health) << "a waster fires as many volleys as it has hit points";
        EXPECT_EQ(bullets().size(), size_t(3 * health)) << health;
        EXPECT_TRUE(shookAfterEveryHurt) << "a volley it survives hurts it as a hit does, " << health;
        EXPECT_EQ(kills, 0) << health;
        EXPECT_EQ(gm->sessionScore, score) << health;
        for (Bullet* b : bullets()) world->destroy(&b->gameObject());
        world->flushDestroyed();
    }
}

TEST_F(WasterTest, NothingIsFiredDuringTheSpawnInAndTheClockStartsAfterIt) {
    Waster* w = makeWaster({0, 5}, 2, false);
    BasicEnemy* e = w->gameObject().getComponent<BasicEnemy>();
    double spawnedAt = -1;
    while (now() < 4 && bullets().empty()) {
        frame();
        if (spawnedAt < 0 && e->spawned) spawnedAt = now();
    }
    // Also fails when the spawn-in never ended, since the time is then still -1.
    ASSERT_GT(spawnedAt, 0.9);
    EXPECT_NEAR(now() - spawnedAt, 1.0, kFrame + 1e-3)
        << "the first volley comes a second after the spawn-in";
}

TEST_F(WasterTest, WithoutAnEnemyOfItsOwnTheWasterGoes) {
    engine::GameObject* o = make("Stray");
    o->addComponent<Waster>()->bulletPrefab = {"Shot"};
    engine::Ref<engine::GameObject> ref = o;
    frame();
    EXPECT_FALSE(ref);
}

// The shipped waster in the game scene: its bullets fly at their own speed and need a body to do so.
class ShippedWaster : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadShippedGame(1));
    }
};

TEST_F(ShippedWaster, SpawnsFromTheEnemyTableAndFiresBulletsThatFly) {
    GameManager* gm = GameManager::GetGameManager;
    ASSERT_NE(gm, nullptr);
    bool listed = false;
    for (const SpawnData& row : gm->enemySpawn) listed = listed || row.enemy.name == "Waster";
    EXPECT_TRUE(listed);

    Player* player = Player::GetPlayer;
    ASSERT_NE(player, nullptr);
    const Vec3 p = player->transform().position();
    engine::GameObject* o = world->instantiate({"Waster"}, p + Vec3(0, 5, 0));
    ASSERT_NE(o, nullptr);
    BasicEnemy* e = o->getComponent<BasicEnemy>();
    ASSERT_NE(e, nullptr);
    e->Initialize();
    EXPECT_TRUE(e->health == 1 || e->health == 2);
    ASSERT_NE(o->getComponent<Waster>(), nullptr);

    std::vector<Bullet*> shots;
    for (int i = 0; i < 200 && shots.empty(); ++i) {
        frame();
        // Other enemies in the scene may fire too, so bullets count only within 1 unit of the
        // spawn point. The fan is gathered in the frame it appears, before it can fly out of
        // reach.
        for (Bullet* b : world->findAll<Bullet>())
            if (Vec2::distance(b->transform().position().xy(), p.xy() + Vec2(0, 5)) < 1) shots.push_back(b);
    }
    ASSERT_EQ(shots.size(), 3u);
    const Vec2 start = shots[1]->transform().position().xy();
    runFor(0.5);
    for (Bullet* b : shots) {
        auto* body = b->gameObject().getComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->velocity().length(), b->vel, 1e-4);
    }
    EXPECT_LT(shots[1]->transform().position().y, start.y) << "the middle bullet heads for the figure";
}

}  // namespace
