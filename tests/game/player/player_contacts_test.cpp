// What the figure does to enemies and what is done to it: the dash hit when it leaves an enemy, the
// combo and its cut, bullets, standing inside enemies, the judgement of a landing, the game-over
// line and the flicker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/template_library.h"
#include "engine/platform/log.h"
#include "game/enemies/bullet.h"
#include "game/flow/game_manager.h"
#include "player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using nlohmann::json;

namespace {

// Tests what dashes, bullets and landings do to enemies and to the figure's health, combo, score
// and glow. Some tests run real dashes through the physics with JumpStart and frames; others put
// the figure into a state by hand and pass a contact straight to onContactBegin or onContactEnd,
// which isolates a single rule. leave and landHere are the shortcuts for the two commonest cases,
// the end of a contact during a dash and a landing on the spot. Tables of cases reuse one scene,
// so each case first writes the fields that the one before it may have changed.
class PlayerContactsTest : public dashlight::testing::PlayerFixture {
  protected:
    engine::Collider& colliderOf(engine::Component* c) {
        return *c->gameObject().getComponent<engine::Collider>();
    }
    // The figure leaves an enemy while dashing.
    void leave(BasicEnemy* e) {
        // Leaving an enemy counts only during a dash. The flag stays set afterwards, so leave can
        // be called several times in a row to score several hits.
        player->jumping = true;
        player->onContactEnd(colliderOf(e));
    }
    // Lands where the figure stands, after a dash that did or did not hit.
    void landHere(bool hit) {
        player->jumping = true;
        player->hitFlag = hit;
        // The target is the present position, so JumpStop judges the spot where the figure already
        // stands.
        player->targetLocation = position();
        player->JumpStop();
    }
    GameManager* manager() {
        // Creates the manager on first use and hands back the same one after that, so a table of
        // cases can change its state without adding a second.
        if (!GameManager::GetGameManager) make("GameManager")->addComponent<GameManager>();
        return GameManager::GetGameManager;
    }
};

TEST_F(PlayerContactsTest, ADashThroughTwoEnemiesHitsBothAndLandsAtEveryFrameTimeUpToTheCap) {
    for (double frameTime : {1.0 / 240, 1.0 / 60, 1.0 / 4, 1.0 / 3}) {
        SCOPED_TRACE(frameTime);
        // Builds a fresh scene for each frame time, since health and hitsDealt would otherwise
        // carry over. TearDown comes first because the framework has already run SetUp once.
        TearDown();
        SetUp();
        BasicEnemy* a = makeEnemy({1.5f, 0}, 2, 0.3f, "A");
        BasicEnemy* b = makeEnemy({3.0f, 0}, 2, 0.3f, "B");
        // The target lies past B's far side: 3.0 + 0.3 + 0.25 = 3.55, so the figure has left both
        // enemies before it lands at 3.7.
        player->JumpStart({3.7f, 0});
        int frames = 0;
        // With frames of a quarter or a third of a second one step can jump over a whole enemy,
        // yet both hits must still be counted. The frame limit keeps a dash that never ends from
        // hanging the test.
        while (player->jumping && frames < 400) {
            world->frame(frameTime);
            ++frames;
        }
        ASSERT_FALSE(player->jumping);
        EXPECT_EQ(position(), Vec2(3.7f, 0));
        EXPECT_EQ(a->health, 1);
        EXPECT_EQ(b->health, 1);
        EXPECT_EQ(player->hitsDealt, 2);
        // The dash takes about as long in game time whatever the frames are: the landing waits for
        // the frame after the arrival.
        EXPECT_LT(frames * frameTime, 0.4 + 2 * frameTime);
    }
}

TEST_F(PlayerContactsTest, ADashThroughTwoEnemiesHitsEachOnceWhenItLeavesThem) {
    addTemplate("Sparks", {{"name", "Sparks"}});
    addTemplate("Burst", {{"name", "Burst"}});
    BasicEnemy* a = makeEnemy({1.5f, 0}, 2, 0.3f, "A");
    BasicEnemy* b = makeEnemy({3.0f, 0}, 1, 0.3f, "B");
    a->HitParticles = b->HitParticles = {"Sparks"};
    a->DeathParticles = b->DeathParticles = {"Burst"};
    // The reference turns false when the object is destroyed, so B's death can be checked without
    // touching a dead pointer.
    engine::Ref<engine::GameObject> bObject = &b->gameObject();
    player->health = 2;
    player->JumpStart({3.7f, 0});  // B's collider ends at 3.3, the figure's reaches 0.25 further

    // Entering A is no hit yet.
    while (player->jumping && position().x < 1.5f) frame();
    // The hit falls at the end of the contact, so with the figure's centre over A its health is
    // still whole.
    EXPECT_EQ(a->health, 2);
    dashToEnd();

    EXPECT_EQ(a->health, 1);
    EXPECT_FALSE(bObject);  // killed by the dash
    EXPECT_EQ(player->NoHitCombo, 2);
    EXPECT_EQ(player->hitsDealt, 2);
    EXPECT_EQ(player->health, 3);  // one health back, at the first hit only
    EXPECT_EQ(glow(), "glow-3");
    // The sparks travel with the figure; the burst of the dead enemy flies along the dash.
    int sparks = 0;
    for (engine::GameObject* child : player->transform().children())
        if (child->name() == "Sparks") ++sparks;
    // One set of sparks for each enemy hit, both attached to the figure.
    EXPECT_EQ(sparks, 2);
    engine::GameObject* burst = world->find("Burst");
    ASSERT_NE(burst, nullptr);
    // The burst's up axis is turned along the dash, here the positive x direction.
    EXPECT_NEAR(burst->transform().up().x, 1, 1e-4);
    EXPECT_NEAR(burst->transform().position().x, 3.0f, 0.1f);
}

TEST_F(PlayerContactsTest, AnEnemyThatVanishesUnderTheDashIsNoHit) {
    BasicEnemy* gone = makeEnemy({1.2f, 0}, 3, 0.3f, "Gone");
    BasicEnemy* hidden = makeEnemy({1.2f, 0.1f}, 3, 0.3f, "Hidden");
    player->JumpStart({3, 0});
    while (player->jumping && position().x < 1.2f) frame();
    // The figure must still be under way and over both enemies; after a landing, removing them
    // would prove nothing.
    ASSERT_TRUE(player->jumping);
    // Destroying and deactivating both end the contact without the figure having left, and neither
    // may count as a hit.
    world->destroy(&gone->gameObject());
    hidden->gameObject().setActive(false);
    dashToEnd();
    EXPECT_EQ(player->NoHitCombo, 0);
    EXPECT_EQ(hidden->health, 3);
}

// Enemies at health 8 shrug off the dash unless the range upgrade lets it through; bosses never do.
TEST_F(PlayerContactsTest, WhoTakesTheDashHit) {
    struct Case {
        int health;
        bool boss, titan, onPlayer, spawned, jumping;
        int healthAfter;
        bool onPlayerAfter;
    } cases[] = {
        {8, false, false, false, true, true, 8, false}, {8, true, false, false, true, true, 7, false},
        {8, false, true, false, true, true, 7, false},  {7, false, false, false, true, true, 6, false},
        {3, false, false, true, true, true, 3, false},  // stood in: spared, and fair game afterwards
        {3, false, false, true, true, false, 3, true},  // not dashing: nothing, it stays marked
        {3, false, false, true, false, true, 3, true},  // not spawned: nothing at all
    };
    for (const Case& c : cases) {
        // Far from the figure at the origin, so the physics reports no contact of its own and the
        // call below is the only one.
        BasicEnemy* e = makeEnemy({5, 5}, c.health);
        e->IsBoss = c.boss;
        e->onPlayer = c.onPlayer;
        e->spawned = c.spawned;
        player->TitanSlayerFlag = c.titan;
        // Cleared for each case, so a combo of 1 afterwards means exactly one hit.
        player->NoHitCombo = 0;
        player->jumping = c.jumping;
        player->onContactEnd(colliderOf(e));
        std::string which = "health " + std::to_string(c.health) + (c.boss ? " boss" : "") +
                            (c.titan ? " titan" : "") + (c.onPlayer ? " onPlayer" : "") +
                            (c.spawned ? "" : " unspawned") + (c.jumping ? "" : " standing");
        EXPECT_EQ(e->health, c.healthAfter) << which;
        EXPECT_EQ(e->onPlayer, c.onPlayerAfter) << which;
        EXPECT_EQ(player->NoHitCombo, c.healthAfter < c.health ? 1 : 0) << which;
        world->destroy(&e->gameObject());
    }
    // The spared enemy is hit by the next dash that leaves it.
    BasicEnemy* e = makeEnemy({5, 5}, 3);
    e->onPlayer = true;
    // The first leave only clears the mark and spares the enemy; the second does the damage, 3 to
    // 2.
    leave(e);
    leave(e);
    EXPECT_EQ(e->health, 2);
}

// From 10 upwards damage leaves a third of the combo, rounded down: 11 / 3 gives 3 and 30 / 3
// gives 10. Below 10 nothing is left, and keepCombo skips the cut altogether.
TEST_F(PlayerContactsTest, DamageCutsTheCombo) {
    struct Case {
        int combo;
        bool keep;
        int after;
    } cases[] = {{15, false, 5}, {15, true, 15}, {9, false, 0},
                 {10, false, 3}, {11, false, 3}, {30, false, 10}};
    for (const Case& c : cases) {
        // Refilled so that no case reaches the game-over path. The invulnerability left by the
        // previous case does not matter, since LoseHealth does not check it.
        player->health = 4;
        player->NoHitCombo = c.combo;
        player->keepCombo = c.keep;
        player->LoseHealth(1);
        EXPECT_EQ(player->NoHitCombo, c.after) << c.combo << (c.keep ? " kept" : "");
        EXPECT_EQ(player->invulTimer, Player::invulTime);
    }
}

// The timer may run below zero, and the figure counts as vulnerable at 0 as well as at -0.01. A
// bullet is used up only when it hurts; otherwise it survives the contact.
TEST_F(PlayerContactsTest, BulletsHurtOnlyAStandingVulnerableFigure) {
    struct Case {
        bool jumping;
        float invul;
        bool hurts;
    } cases[] = {{false, 0, true}, {false, -0.01f, true}, {true, 0, false}, {false, 0.3f, false}};
    for (const Case& c : cases) {
        engine::GameObject* o = make("Bullet");
        o->transform().setPosition(engine::Vec3(5, 5, 0));  // the contact is handed over below
        o->addComponent<engine::Collider>()->setRadius(0.1f);
        o->addComponent<Bullet>();
        engine::Ref<engine::GameObject> bullet = o;
        player->health = 4;
        player->jumping = c.jumping;
        player->invulTimer = c.invul;
        player->onContactBegin(*o->getComponent<engine::Collider>());
        // Ends the pretended dash before the frame, which would otherwise try to carry on a dash
        // that was never started.
        player->jumping = false;
        frame();
        EXPECT_EQ(player->health, c.hurts ? 3 : 4) << c.jumping << " " << c.invul;
        EXPECT_EQ(static_cast<bool>(bullet), !c.hurts) << c.jumping << " " << c.invul;
        if (bullet) world->destroy(bullet.get());
        frame();
    }
}

TEST_F(PlayerContactsTest, AFlyingBulletHitsTheStandingFigureThroughThePhysics) {
    engine::GameObject* o = make("Bullet");
    o->transform().setPosition(engine::Vec3(-2, 0, 0));
    o->addComponent<engine::Rigidbody>();
    o->addComponent<engine::Collider>()->setRadius(0.1f);
    auto* b = o->addComponent<Bullet>();
    b->velocityVector = {1, 0};
    b->vel = 5;
    engine::Ref<engine::GameObject> bullet = o;
    // Clears any invulnerability, so the bullet is not refused once it has crossed the gap of 2 -
    // 0.25 - 0.1 = 1.65.
    player->invulTimer = 0;
    runFor(1.0);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(player->health, 3);
}

// Starting from 4, the figure is down to 2 within the first 0.9 seconds and loses the next 2 by
// 1.2. A charge on every frame would have emptied it long before the first check.
TEST_F(PlayerContactsTest, StandingInsideAnEnemyCostsTwoAtMostOncePerSecond) {
    BasicEnemy* e = makeEnemy({0.2f, 0}, 2);
    // Keeps the enemy in place, so the same one is there for the second charge.
    e->despawnsOnPlayerLeave = false;
    player->invulTimer = 0;
    runFor(0.9);
    EXPECT_TRUE(e->onPlayer);
    EXPECT_EQ(player->health, 2);
    runFor(0.3);
    EXPECT_EQ(player->health, 0);
}

// Whatever was created first under the landing point decides alone: an enemy costs 2 even during
// invulnerability, and a star heals up to 4 and forgives a miss. In a boss fight a star counts as
// nothing, and so does an unspawned enemy; then a miss costs 1 and a hit costs nothing.
TEST_F(PlayerContactsTest, LandingJudgement) {
    struct Case {
        const char* what;
        int health;
        bool hit, bossFight;
        float invul;
        const char* under;  // what lies under the landing point, in creation order
        int healthAfter;
    } cases[] = {
        {"star at full health after a miss", 4, false, false, 0, "star", 4},
        {"star heals", 3, false, false, 0, "star", 4},
        {"star during a boss fight, missed", 4, false, true, 0, "star", 3},
        {"star during a boss fight, hit", 3, true, true, 0, "star", 3},
        {"enemy while invulnerable", 4, true, false, 0.5f, "enemy", 2},
        {"unspawned enemy, missed", 4, false, false, 0, "unspawned", 3},
        {"nothing, hit", 4, true, false, 0, "", 4},
        {"nothing, missed", 4, false, false, 0, "", 3},
        {"enemy first, then star", 4, true, false, 0, "enemy star", 2},
        {"star first, then enemy", 3, true, false, 0, "star enemy", 4},
    };
    for (const Case& c : cases) {
        manager()->gameState = c.bossFight ? 2 : 1;
        std::vector<engine::GameObject*> made;
        std::string under = c.under;
        // Splits the words at the spaces and creates the objects in that order: "enemy star" gives
        // "enemy" from 0 to 5, then continues at 6 with "star" to the end. An empty string creates
        // nothing.
        for (size_t at = 0; at < under.size();) {
            size_t end = under.find(' ', at);
            std::string word = under.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (word == "star") made.push_back(makeStar({0, 0}));
            if (word == "enemy" || word == "unspawned") {
                BasicEnemy* e = makeEnemy({0.05f, 0}, 3);
                e->spawned = word == "enemy";
                made.push_back(&e->gameObject());
            }
            at = end == std::string::npos ? under.size() : end + 1;
        }
        player->health = c.health;
        // Written after the objects are made and just before landing, because a loss in the
        // previous case may have started the timer.
        player->invulTimer = c.invul;
        landHere(c.hit);
        EXPECT_EQ(player->health, c.healthAfter) << c.what;
        // All cases land on the same spot, so an object left behind would be the first one found
        // and would decide the next case.
        for (engine::GameObject* o : made) world->destroy(o);
        frame();
    }
}

TEST_F(PlayerContactsTest, LosingTheLastHealthLogsAndAnnouncesTheEndEveryTime) {
    int overs = 0, damages = 0;
    hub->OnGameOver.add([&] { ++overs; });
    engine::LogCapture log;
    // Counted before the loss, because a flicker would show up as one more running sequence.
    const size_t sequences = world->runningSequences();
    player->LoseHealth(4);
    EXPECT_EQ(player->health, 0);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Game over notification sent."), 1);
    EXPECT_EQ(world->runningSequences(), sequences);  // no flicker
    EXPECT_EQ(glow(), "glow-4");
    player->LoseHealth(1);
    // Health is not held at 0, and each further loss announces the end again.
    EXPECT_EQ(player->health, -1);
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Game over notification sent."), 2);
    (void)damages;
}

// The flicker starts within the LoseHealth call, without waiting for a frame. Its dark step is
// still showing at 0.09 seconds and is over by 0.12 in the second half.
TEST_F(PlayerContactsTest, TheGlowFlickersOneLevelDownThenShowsTheHealth) {
    // From 4 to 3: one step at the image of 2, then the image of 3.
    player->LoseHealth(1);
    EXPECT_EQ(glow(), "glow-2");
    runFor(0.09);
    EXPECT_EQ(glow(), "glow-2");
    runFor(0.05);
    EXPECT_EQ(glow(), "glow-3");
    // At health 1 the glow goes dark for the first step.
    player->health = 2;
    player->LoseHealth(1);
    EXPECT_EQ(glow(), "");
    runFor(0.12);
    EXPECT_EQ(glow(), "glow-1");
}

TEST_F(PlayerContactsTest, ComboAchievementsAreSentAtEveryHitAboveTheThresholdInReleaseOnly) {
    // Enough health to survive every hit in this test, so the same enemy can be left again and
    // again.
    BasicEnemy* e = makeEnemy({5, 5}, 50);
    player->NoHitCombo = 9;
    leave(e);                                             // 10: not above 10
    leave(e);                                             // 11: above 10
    EXPECT_EQ(Social::counts(world->context()).achievementsUnlocked, 0);  // a development build sends nothing
    ASSERT_EQ(services.achievement("achievement_on_fire1"), nullptr);

    signedInRelease();
    player->NoHitCombo = 9;
    leave(e);
    EXPECT_EQ(Social::counts(world->context()).achievementsUnlocked, 0);
    leave(e);
    ASSERT_NE(services.achievement("achievement_on_fire1"), nullptr);
    EXPECT_TRUE(services.achievement("achievement_on_fire1")->unlocked);
    EXPECT_EQ(Social::counts(world->context()).achievementsUnlocked, 1);
    leave(e);
    // The counter counts sends, not different achievements, so the hit at combo 12 sends the first
    // one again.
    EXPECT_EQ(Social::counts(world->context()).achievementsUnlocked, 2);
    // Past 30 the second joins in, each only when the one before passed.
    player->NoHitCombo = 30;
    leave(e);
    // The hit that makes the combo 31 sends both achievements, which takes the counter from 2 to
    // 4.
    EXPECT_EQ(Social::counts(world->context()).achievementsUnlocked, 4);
    EXPECT_TRUE(services.achievement("achievement_on_fire2")->unlocked);
}

TEST_F(PlayerContactsTest, OnlyThePlayableFigureScoresItsHits) {
    GameManager* gm = manager();
    gm->gameState = 1;
    BasicEnemy* e = makeEnemy({5, 5}, 50);
    float before = gm->sessionScore;
    leave(e);
    EXPECT_NEAR(gm->sessionScore - before, 1.2f, 1e-3);  // combo 1
    player->NoHitCombo = 9;
    before = gm->sessionScore;
    // The combo rises before the score is taken, so a hit made at 9 is scored as 10.
    leave(e);
    EXPECT_NEAR(gm->sessionScore - before, 2.967f, 1e-3);  // combo 10

    Player* demo = makePlayer(false, "Demonstrator");
    before = gm->sessionScore;
    demo->health = 3;
    // Set by hand, because leave acts on the fixture's own figure and not on this one.
    demo->jumping = true;
    demo->healthFlag = true;
    demo->onContactEnd(colliderOf(e));
    EXPECT_EQ(gm->sessionScore, before);
    EXPECT_EQ(demo->NoHitCombo, 1);
    // A figure that is not playable still builds its combo and gets its health back; only the
    // session score ignores it.
    EXPECT_EQ(demo->health, 4);
}

}  // namespace
