// The enemy core: placement refusals, the leash, the absorption, star contact, hurt, heal and
// death in their order, and the end of a boss fight.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/enemy_kind.h"
#include "game/flow/game_manager.h"
#include "game/player/shake_script.h"
#include "game/upgrades/pioneer_star.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;

namespace {

// A kind that writes down every hook call, in order.
class RecordingKind : public EnemyKind {
  public:
    void OnEnemyHurt() override { note("hurt"); }
    // Writes the value handed in, so the list shows the hit points as they stand after a change
    // and its clamping.
    void AreaControl(int health) override { note("area " + std::to_string(health)); }
    void OnEnemyKilled() override { note("killed"); }
    void OnEnemyRemoved() override { note("removed"); }
    // False unless a test sets segment, so an enemy with this kind normally counts as a single
    // enemy.
    bool IsChainSegment() const override { return segment; }
    // The stamp is evaluated at the moment of the call, so it captures state such as the score
    // between two steps. Without one, the bare name is stored.
    void note(const std::string& call) { calls.push_back(stamp ? call + stamp() : call); }
    std::vector<std::string> calls;
    bool segment = false;
    std::function<std::string()> stamp;  // what else to write down with each call
};

class EnemyTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        // State 1 is an ordinary run; tests that need a boss fight switch to 2.
        gm->gameState = 1;
        // Counts OnKill notifications apart from the score and killsTotal, so a test can tell
        // which of them a death reached.
        hub->OnKill.add([this] { ++kills; });
    }

    // An enemy with a sprite renderer, so sprite and collider follow its hit points.
    BasicEnemy* makeDrawnEnemy(Vec2 at, int health, int maxHealth) {
        BasicEnemy* e = makeEnemy(at, health);
        e->maxHealth = maxHealth;
        auto* sr = e->gameObject().addComponent<engine::SpriteRenderer>();
        sr->size = {2, 2};
        // Entry 0 is "hp1", so an enemy with n hit points shows entry n - 1; at 7 that is "hp7".
        for (int i = 1; i <= 8; ++i) e->enemySprites.push_back({"hp" + std::to_string(i)});
        return e;
    }
    RecordingKind* addKind(BasicEnemy* e) { return e->gameObject().addComponent<RecordingKind>(); }
    // The enemy must carry a SpriteRenderer, as those from makeDrawnEnemy do, since the pointer is
    // used unchecked.
    static const std::string& spriteOf(const BasicEnemy* e) {
        return e->gameObject().getComponent<engine::SpriteRenderer>()->sprite.path;
    }
    static float radiusOf(const BasicEnemy* e) {
        return e->gameObject().getComponent<engine::Collider>()->radius();
    }
    // True as soon as destruction is queued, so it can be asked right after a blow. Once
    // flushDestroyed() or a frame has run, the pointer must not be used.
    static bool gone(const BasicEnemy* e) { return e->gameObject().destroyed(); }
    // Steps of an achievement, 0 when it was never reported.
    int64_t steps(const std::string& id) {
        const auto* a = services.achievement(id);
        return a ? a->steps : 0;
    }
    bool unlocked(const std::string& id) {
        const auto* a = services.achievement(id);
        return a && a->unlocked;
    }

    GameManager* gm = nullptr;
    int kills = 0;
};

TEST_F(EnemyTest, InitializeRefusesStarsOutsideBossFightsAndTheProtectedFigure) {
    struct Case {
        const char* what;
        bool onStar;
        int gameState;
        float telefrag;
        bool refused;
    } cases[] = {
        {"star during a run", true, 1, 0, true},
        {"star during a boss fight", true, 2, 0, false},
        {"figure just landed", false, 1, 5, true},
        {"figure unprotected", false, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gm->gameState = c.gameState;
        player->TelefragTimer = c.telefrag;
        Vec2 at = c.onStar ? Vec2{6, 6} : position();
        engine::GameObject* star = c.onStar ? makeStar({6, 6}) : nullptr;
        BasicEnemy* e = makeEnemy(at, 1);
        e->spawned = false;
        e->enemyType = 2;
        e->Initialize();
        EXPECT_EQ(gone(e), c.refused);
        if (!c.refused) {
            // Type 2 gets 4 hit points and the enemy was made with 1, so this shows that
            // Initialize went on past the placement checks.
            EXPECT_EQ(e->health, 4);
        }
        world->destroy(&e->gameObject());
        if (star) world->destroy(star);
        // Empties the spot at once, so that the next case does not meet this one's star or enemy.
        world->flushDestroyed();
    }
}

TEST_F(EnemyTest, InitializeGivesHitPointsByKind) {
    struct Case {
        int type, health, maxHealth;
    } fixed[] = {{1, 1, 8}, {2, 4, 4}, {3, 30, 30}, {4, 8, 8}, {5, 30, 30}};
    for (const Case& c : fixed) {
        // Made with 0 hit points, so whatever is read below was set by Initialize.
        BasicEnemy* e = makeEnemy({8, 0}, 0);
        e->enemyType = c.type;
        e->Initialize();
        EXPECT_EQ(e->health, c.health) << "type " << c.type;
        EXPECT_EQ(e->maxHealth, c.maxHealth) << "type " << c.type;
    }
    // Plain enemies and the gunner boss kind draw one or two, both hit points and cap alike.
    for (int type : {-1, 0, 6, 7}) {
        bool seen[3] = {false, false, false};
        // Forty draws at even odds would miss one of the two values about once in 2^39 runs.
        for (int i = 0; i < 40; ++i) {
            BasicEnemy* e = makeEnemy({8, 0}, 0);
            e->enemyType = type;
            e->Initialize();
            // Has to stop the test on failure, because the value indexes seen, which ends at 2.
            ASSERT_TRUE(e->health == 1 || e->health == 2) << "type " << type;
            EXPECT_EQ(e->maxHealth, e->health);
            seen[e->health] = true;
        }
        EXPECT_TRUE(seen[1] && seen[2]) << "type " << type;
    }
}

TEST_F(EnemyTest, StarContactIsAnOrdinaryKillButNotInABossFight) {
    signedInRelease();
    makeStar({5, 0});
    // Only 0.2 away from the star's centre, so the two overlap from the first frame on.
    BasicEnemy* fighting = makeEnemy({5, 0.2f}, 2);
    engine::Ref<BasicEnemy> alive = fighting;  // the frame that kills it also frees it
    gm->gameState = 2;
    frame();
    // Stops here if the enemy is gone, since the next line reads it through the plain pointer.
    ASSERT_TRUE(alive);
    EXPECT_EQ(fighting->health, 2);

    // Nothing has moved; the state alone turns the same contact into a kill.
    gm->gameState = 1;
    float before = gm->score;
    frame();
    EXPECT_FALSE(alive);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(gm->score, before + 1);
    // One step of each kill count per kill.
    EXPECT_EQ(steps("achievement_beater1"), 1);
    EXPECT_EQ(steps("achievement_beater2"), 1);
    EXPECT_EQ(steps("achievement_27"), 0);
}

TEST_F(EnemyTest, HealingPastTheCapCountsForTheTagThenClamps) {
    BasicEnemy* e = makeDrawnEnemy({5, 0}, 7, 7);
    RecordingKind* kind = addKind(e);
    auto* sr = e->gameObject().getComponent<engine::SpriteRenderer>();
    // A marker that no hit point count would produce, so any redraw of the sprite shows up.
    sr->sprite = {"as placed"};
    float radius = radiusOf(e);

    e->IncrementHealth(+1);
    EXPECT_EQ(e->health, 7);
    // 7 + 1 reaches 8, which earns the tag before the cap brings the hit points back to 7.
    EXPECT_EQ(e->gameObject().tag(), "BigEnemy");
    EXPECT_EQ(spriteOf(e), "as placed");
    EXPECT_EQ(radiusOf(e), radius);
    // A heal gives no "hurt" entry, and the area hook receives the clamped 7 rather than 8.
    EXPECT_EQ(kind->calls, (std::vector<std::string>{"area 7"}));
}

TEST_F(EnemyTest, TheBigEnemyTagFollowsTheChangeAndStays) {
    BasicEnemy* shrinking = makeDrawnEnemy({5, 0}, 8, 8);
    shrinking->IncrementHealth(-1);
    EXPECT_EQ(shrinking->health, 7);
    // Being made with 8 hit points does not set the tag; it depends on what a change leaves, here
    // 7.
    EXPECT_NE(shrinking->gameObject().tag(), "BigEnemy");
    EXPECT_EQ(spriteOf(shrinking), "hp7");

    BasicEnemy* growing = makeDrawnEnemy({-5, 0}, 7, 8);
    growing->IncrementHealth(+1);
    EXPECT_EQ(growing->gameObject().tag(), "BigEnemy");
    growing->IncrementHealth(-3);
    // 8 - 3 leaves 5, yet the tag is not taken back.
    EXPECT_EQ(growing->gameObject().tag(), "BigEnemy");
}

TEST_F(EnemyTest, BreakingABigEnemyShakesTheCameraUnlessItIsABoss) {
    ShakeScript* camShake = camera->gameObject().addComponent<ShakeScript>();
    struct Case {
        int health, h;
        // The shake belongs to the drop from 8 to below it, whether the enemy survives or not.
        // Going from 9 to 8 leaves it big, and a heal breaks nothing.
        bool boss, shakes;
    } cases[] = {{8, -8, false, true},
                 {8, -1, false, true},
                 {8, -1, true, false},
                 {9, -1, false, false},
                 {8, +1, false, false}};
    for (const Case& c : cases) {
        // Clears what an earlier case left running, so a positive time can only come from this
        // blow.
        camShake->_timeLeft = 0;
        BasicEnemy* e = makeEnemy({5, 0}, c.health);
        // Leaves room above 8 and 9, so the cap does not interfere with any of the cases.
        e->maxHealth = 30;
        e->IsBoss = c.boss;
        gm->gameState = c.boss ? 2 : 1;
        e->IncrementHealth(c.h);
        EXPECT_EQ(camShake->_timeLeft > 0, c.shakes) << c.health << " by " << c.h << (c.boss ? " boss" : "");
    }
    // A hurt enemy shakes itself for half a second.
    BasicEnemy* e = makeEnemy({5, 0}, 3);
    e->IncrementHealth(-1);
    EXPECT_FLOAT_EQ(e->gameObject().getComponent<ShakeScript>()->_timeLeft, 0.5f);
}

TEST_F(EnemyTest, KindHooksRunInTheOrderOfTheSteps) {
    BasicEnemy* e = makeDrawnEnemy({5, 0}, 3, 4);
    RecordingKind* kind = addKind(e);
    e->IncrementHealth(-1);
    e->IncrementHealth(+1);
    e->IncrementHealth(-3);
    // The blow from 3 to 0 reports "killed" and "removed" but neither "hurt" nor "area 0"; the
    // heal from 2 to 3 reports the area alone.
    EXPECT_EQ(kind->calls, (std::vector<std::string>{"hurt", "area 2", "area 3", "killed", "removed"}));
}

TEST_F(EnemyTest, DeathNotifiesBeforeItScoresAndGoesLast) {
    BasicEnemy* e = makeEnemy({5, 0}, 1);
    RecordingKind* kind = addKind(e);
    auto score = [&] { return " at score " + std::to_string(static_cast<int>(gm->score)); };
    kind->stamp = score;
    hub->OnKill.add([&] { kind->calls.push_back("kill" + score()); });
    e->IncrementHealth(-1);
    // OnKill listeners still see score 0, while the kind's own hooks run after the point was
    // added.
    EXPECT_EQ(kind->calls,
              (std::vector<std::string>{"kill at score 0", "killed at score 1", "removed at score 1"}));
    EXPECT_FALSE(e->gameObject().activeSelf());
    EXPECT_TRUE(gone(e));
}

TEST_F(EnemyTest, IncrementByZeroAtZeroKillsAndADeadEnemyDiesOnce) {
    BasicEnemy* e = makeEnemy({5, 0}, 1);
    e->health = 0;
    // The counter is static and carries over from earlier tests, so the check is on the
    // difference.
    int before = BasicEnemy::killsTotal;
    e->IncrementHealth(0);
    EXPECT_TRUE(gone(e));
    EXPECT_FALSE(e->gameObject().activeSelf());
    // A second blow in the same frame (the dash and a blast) must not score the kill again.
    e->IncrementHealth(-1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(BasicEnemy::killsTotal, before + 1);
    EXPECT_FLOAT_EQ(gm->score, 1);
}

TEST_F(EnemyTest, AChainBossEndsTheFightOnlyWithItsLastSegment) {
    signedInRelease();
    gm->gameState = 2;
    std::vector<BasicEnemy*> segments;
    for (int i = 0; i < 2; ++i) {
        BasicEnemy* s = makeEnemy({5.0f + static_cast<float>(i), 0}, 1);
        s->IsBoss = true;
        s->enemyType = 4;
        addKind(s)->segment = true;
        segments.push_back(s);
    }
    // The other segment is still alive, so neither the state, the skill points nor the achievement
    // may change yet.
    segments[0]->IncrementHealth(-1);
    EXPECT_EQ(gm->gameState, 2);
    EXPECT_EQ(gm->SkillPointTotal, 0);
    EXPECT_FALSE(unlocked("achievement_43"));

    // Takes the dead segment out of the world, leaving one segment when the last blow falls.
    world->flushDestroyed();
    segments[1]->IncrementHealth(-1);
    EXPECT_EQ(gm->gameState, 1);
    EXPECT_EQ(gm->SkillPointTotal, 1);
    EXPECT_TRUE(unlocked("achievement_43"));
}

// Each axis is compared on its own: (16,16) stays although it is about 22.6 away in a straight
// line, while 16.2 on one axis is already out.
TEST_F(EnemyTest, TheLeashNeedsItsFlagAndTheSquareIsOpenAtItsEdge) {
    struct Case {
        Vec2 at;
        bool leashed, removed;
    } cases[] = {{{16.5f, 0}, true, true},
                 {{16.5f, 0}, false, false},
                 {{0, -16.5f}, true, true},
                 {{16, 16}, true, false},
                 {{-16.2f, 3}, true, true}};
    for (const Case& c : cases) {
        BasicEnemy* e = makeEnemy(c.at, 1);
        e->despawnsOnPlayerLeave = c.leashed;
        e->onUpdate();
        EXPECT_EQ(gone(e), c.removed) << c.at.x << ", " << c.at.y << (c.leashed ? " leashed" : "");
    }
    // Leaving by the leash is not a kill, so it notifies nobody and scores nothing.
    EXPECT_EQ(kills, 0);
    EXPECT_FLOAT_EQ(gm->score, 0);
}

TEST_F(EnemyTest, AbsorptionDrawsOnlyTheStandingFigureIntoBigEnemiesThatAbsorb) {
    // A pull needs at least 8 hit points, a figure that is not jumping, and a type other than 4, 5
    // or 6.
    struct Case {
        int health, type;
        bool jumping, draws;
    } cases[] = {{8, 0, false, true},  {30, 3, false, true},  {7, 0, false, false}, {8, 0, true, false},
                 {8, 4, false, false}, {30, 5, false, false}, {8, 6, false, false}};
    frame();  // a frame time to work with
    const float dt = world->time().dt();
    for (const Case& c : cases) {
        // A pull moves the figure, so each case puts it back at a distance of exactly 2 from the
        // enemy.
        player->transform().setPosition(engine::Vec3(0, 0, 0));
        player->jumping = c.jumping;
        BasicEnemy* e = makeEnemy({2, 0}, c.health);
        e->enemyType = c.type;
        e->onUpdate();
        // The force is divided by the distance of 2 and applied for one frame time, towards the
        // enemy along +x.
        float expected = c.draws ? e->AbsorbForce / 2 * dt : 0;
        EXPECT_NEAR(position().x, expected, 1e-6f) << "health " << c.health << " type " << c.type;
        world->destroy(&e->gameObject());
        world->flushDestroyed();
    }
    player->jumping = false;
}

TEST_F(EnemyTest, NoPioneerMarkIsTriedInsideATerritory) {
    engine::GameObject* territory = makeStar({0, 0}, 1.5f);
    // With a radius of 1.5 around the origin, the star covers the enemy at (0.5,0); this layer is
    // what makes it a territory.
    territory->setLayer(engine::Layers::index("Territory Colliders"));
    {
        engine::LogCapture log;
        BasicEnemy* e = makeEnemy({0.5f, 0}, 3);
        e->PioneerMarked = true;
        e->IncrementHealth(+1);
        // Inside a territory the change clears a mark the enemy already had, besides making no new
        // attempt.
        EXPECT_FALSE(e->PioneerMarked);
        EXPECT_FALSE(log.contains("Attempted a Pioneer Mark."));
    }
    world->destroy(territory);
    world->flushDestroyed();
    // Starts after the territory is gone, so the message can only come from the second enemy,
    // placed at the same spot with the same hit points.
    engine::LogCapture log;
    makeEnemy({0.5f, 0}, 3)->IncrementHealth(+1);
    EXPECT_TRUE(log.contains("Attempted a Pioneer Mark."));
}

}  // namespace
