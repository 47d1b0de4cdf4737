// The spawn director and the bosses: the spawn period, the score bands, where enemies come, the
// fixed boss order, the bounded boss placement, the stars' lock and what a slain boss gives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/flow/game_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using nlohmann::json;

namespace {

// Calls the spawn methods of GameManager directly with small hand-made tables, so each rule can be
// checked without waiting for real time. The helper builds JSON templates, the fixture registers
// them by name, and the tables refer to those names; SpawnEnemy and SpawnBoss then create the
// objects that enemies() finds. Because ordinary spawns involve a random draw, the tests check
// ranges or rig the weights. Tests that spawn repeatedly destroy what they found and flush before
// the next round, so that every count starts from an empty field.
json enemyTemplate(const std::string& name, int type, bool boss, bool onChild = false) {
    json enemy = {
        {"type", "BasicEnemy"}, {"enemyType", type}, {"IsBoss", boss}, {"SpawnParticles", "SpawnFx"}};
    // Both values are 30, a number the boss test can recognise as coming from the template.
    if (boss) enemy["health"] = enemy["maxHealth"] = 30;
    json body = json::array({{{"type", "Rigidbody"}}, {{"type", "CircleCollider"}, {"radius", 0.3}}, enemy});
    // With onChild the enemy sits on a child named Body and the root carries only the name, so
    // code that takes the enemy's own object for the whole boss would miss the root.
    if (!onChild) return {{"name", name}, {"components", body}};
    return {{"name", name}, {"children", json::array({{{"name", "Body"}, {"components", body}}})}};
}

// Climbs to the topmost object, which is the enemy's own object unless its template used onChild.
engine::GameObject* rootOf(engine::GameObject* o) {
    while (o->transform().parent()) o = o->transform().parent();
    return o;
}

class SpawnTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 1;
        addTemplate("SpawnFx", {{"name", "SpawnFx"}, {"scale", {2, 2, 1}}});
        addTemplate("Plain", enemyTemplate("Plain", 2, false));
        // The table index is the type minus 3, so index 0 holds type 3 and index 3 holds type 6,
        // the one boss whose enemy is on a child.
        for (int type = 3; type <= 6; ++type) {
            std::string name = "Boss" + std::to_string(type);
            addTemplate(name, enemyTemplate(name, type, true, type == 6));
            gm->bosses.push_back({name});
            gm->bossWeights.push_back(1);
        }
        // Must equal the sum of bossWeights, which is filled by hand above.
        gm->bossWeightTotal = 4;
    }
    std::vector<BasicEnemy*> enemies() const { return world->findAll<BasicEnemy>(true); }

    GameManager* gm = nullptr;
};

TEST_F(SpawnTest, ThePeriodFollowsRunScoreComboAndLevelWithinItsBounds) {
    // The first row is the slowest period and the last the floor: however large the score, combo
    // and level, it stays at 0.125. The third row raises combo and level together, shortening
    // 0.2449 to 0.2106 at the same score.
    struct Case {
        float score;
        int combo, level;
        float period;
    } cases[] = {{0, 0, 0, 0.4f}, {1000, 0, 0, 0.2449f}, {1000, 50, 5, 0.2106f}, {1e7f, 1000, 100, 0.125f}};
    for (const Case& c : cases) {
        gm->sessionScore = c.score;
        player->NoHitCombo = c.combo;
        gm->SkillPointTotal = c.level;
        gm->calculateSpawnFrequency();
        EXPECT_NEAR(gm->spawnFrequency, c.period, 1e-4f) << c.score << ", " << c.combo << ", " << c.level;
    }
}

TEST_F(SpawnTest, BandBoundsAreExclusiveAndTheLastBandHoldsEverythingBeyond) {
    gm->spawnScores = {100, 200, 300};
    // A score equal to a bound belongs to the next band: 99.9 is in band 0 and 100 in band 1. From
    // 200 on the band stays 2, since passing the last bound opens no fourth one.
    struct Case {
        float score;
        int band;
    } cases[] = {{0, 0}, {99.9f, 0}, {100, 1}, {200, 2}, {300, 2}, {1e6f, 2}};
    for (const Case& c : cases) {
        gm->sessionScore = c.score;
        gm->spawnTimer = 1;
        gm->SpawnEnemy();
        EXPECT_EQ(gm->k, c.band) << c.score;
        EXPECT_EQ(gm->spawnTimer, 0);  // reset though the empty table spawned nothing
    }
    gm->spawnScores.clear();
    // Without score bounds a call leaves k as it was, even at a score of 0.
    gm->k = 2;
    gm->sessionScore = 0;
    gm->SpawnEnemy();
    EXPECT_EQ(gm->k, 2);
    EXPECT_TRUE(enemies().empty());
}

TEST_F(SpawnTest, PlacementDistancesAtTheEndsOfTheDraw) {
    const float J = Player::JumpDistance;
    // Up to 30 the distance is b / 30 of the jump distance; beyond that the remaining way to 16 is
    // split into 70 steps. Both parts meet at J for b = 30, and 99 stops one step short of 16.
    struct Case {
        int b;
        float d;
    } cases[] = {{1, J / 30}, {29, 29 * J / 30}, {30, J}, {99, J + 69 * (16 - J) / 70}};
    for (const Case& c : cases)
        EXPECT_NEAR(GameManager::PlacementDistance(c.b, J), c.d, 1e-5f) << "b = " << c.b;
}

TEST_F(SpawnTest, EnemiesComeAroundTheFigureWithTheirEffectAndGrowIn) {
    // A quarter of the draw range is covered by the one row: about a quarter of the ticks spawn.
    gm->enemySpawn = {SpawnData{{1}, {"Plain"}}};
    gm->enemyWeightTotal = 4;
    // Away from the origin, so distances measured from the world's centre instead of the figure
    // would fall outside the range.
    player->transform().setPosition(engine::Vec3(3, -2, 0));
    player->TelefragTimer = 0;
    const float J = player->GetJumpDistance();
    int spawned = 0;
    for (int tick = 0; tick < 200; ++tick) {
        gm->spawnTimer = 1;
        gm->SpawnEnemy();
        EXPECT_EQ(gm->spawnTimer, 0);
        for (BasicEnemy* e : enemies()) {
            engine::GameObject& o = e->gameObject();
            ++spawned;
            engine::Vec3 p = o.transform().position();
            float d = Vec2::distance(p.xy(), {3, -2});
            EXPECT_GE(d, J / 30 - 1e-4f);
            EXPECT_LE(d, J + 69 * (16 - J) / 70 + 1e-4f);
            EXPECT_EQ(p.z, 0);
            EXPECT_EQ(e->health, 4);
            EXPECT_EQ(o.transform().localScale().x, 0);  // growing in from nothing
            ASSERT_EQ(o.transform().childCount(), 1u);
            // The effect hangs on the enemy as its child: its template scale of 2 times 1.4 to the
            // fourth, 3.8416, gives about 7.683.
            EXPECT_NEAR(o.transform().child(0)->transform().localScale().x, 2 * std::pow(1.4f, 4.0f), 1e-3f);
            world->destroy(&o);
        }
        // Destroyed objects go at the flush; without it the next tick could find and count the
        // same enemy again.
        world->flushDestroyed();
    }
    // About 50 spawns are expected from 200 ticks at one in four, with a standard deviation near
    // 6, so both limits lie almost five deviations away and chance failures are very rare.
    EXPECT_GT(spawned, 20);
    EXPECT_LT(spawned, 80);
}

TEST_F(SpawnTest, NothingSpawnsDuringTheGuidedTutorial) {
    // The manager takes its place before its first frame; one stage keeps it from finishing at once.
    auto* tutorial = make("Tutorial")->addComponent<TutorialManager>();
    tutorial->states.resize(1);
    world->frame(0);
    ASSERT_EQ(TutorialManager::GetTutorial, tutorial);
    gm->enemySpawn = {SpawnData{{1}, {"Plain"}}};
    // The single row covers the whole draw, so the empty field cannot come from an unlucky draw.
    // The timer also keeps its 5, whereas a tick with an empty table resets it.
    gm->enemyWeightTotal = 1;
    gm->spawnTimer = 5;
    gm->SpawnEnemy();
    EXPECT_EQ(gm->spawnTimer, 5);
    EXPECT_TRUE(enemies().empty());
}

TEST_F(SpawnTest, TheFirstFourBossLevelsMeetTheBossesInTheOrderOneZeroTwoThree) {
    struct Case {
        // BossID holds the enemy type, not the table index: level 2 meets index 1, which is type
        // 4.
        int level, bossType;
    } cases[] = {{2, 4}, {5, 3}, {8, 5}, {11, 6}};
    for (const Case& c : cases) {
        gm->SkillPointTotal = c.level;
        // SpawnBoss leaves the state at 2, so each round goes back to 1 first.
        gm->gameState = 1;
        gm->SpawnBoss();
        EXPECT_EQ(gm->gameState, 2);
        EXPECT_EQ(gm->BossID, c.bossType) << "level " << c.level;
        std::vector<BasicEnemy*> all = enemies();
        ASSERT_EQ(all.size(), 1u);
        // Not initialised: the template's hit points stand, whatever the kind would be given.
        EXPECT_EQ(all[0]->health, 30);
        EXPECT_FALSE(all[0]->spawned);
        // Destroying the enemy's own object would leave the root of the type 6 boss behind.
        world->destroy(rootOf(&all[0]->gameObject()));
        world->flushDestroyed();
    }
}

TEST_F(SpawnTest, ABossFindsAPlaceEvenWhenStarsCoverTheWholeSquareAndStarsLock) {
    // Four different paths, so a mix-up of small and large or of locked and unlocked shows in the
    // checks.
    gm->SmallStarLockedSprite = {"small-locked"};
    gm->LargeStarLockedSprite = {"large-locked"};
    gm->SmallStarSprite = {"small"};
    gm->LargeStarSprite = {"large"};
    // One star over everything within reach, carrying a sprite and a travel button.
    engine::GameObject* star = makeStar({0, 0}, 100);
    star->setName("PioneerStarSmall(Clone)");
    star->addComponent<engine::SpriteRenderer>()->sprite = {"small"};
    engine::GameObject* canvas = make("Canvas", star);
    canvas->addComponent<engine::Canvas>();
    engine::GameObject* button = make("Button", canvas);
    button->addComponent<engine::Image>();

    gm->SkillPointTotal = 2;
    gm->SpawnBoss();
    std::vector<BasicEnemy*> all = enemies();
    ASSERT_EQ(all.size(), 1u);
    engine::Vec3 p = all[0]->transform().position();
    // No free spot exists under a star of radius 100, so the search has to end without one and
    // still stay within 16 of the centre on both axes.
    EXPECT_LE(std::fabs(p.x), 16);
    EXPECT_LE(std::fabs(p.y), 16);
    EXPECT_EQ(star->getComponent<engine::SpriteRenderer>()->sprite.path, "small-locked");
    EXPECT_FALSE(button->activeSelf());

    // The boss falls: the stars unlock, and the travel button only shows with fast travel owned.
    gm->SlayBoss();
    EXPECT_EQ(star->getComponent<engine::SpriteRenderer>()->sprite.path, "small");
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(SpawnTest, SlayingTheLevelTwoBossGrantsTheHeldPointTheHeldScoreAndABonus) {
    gm->SkillPointTotal = 2;
    gm->SkillPoint = 2;
    // 520 is past the goal of 505.74 for the third level, the situation in which this fight
    // begins.
    gm->score = 520;
    gm->gameState = 2;
    gm->midBossScore = 10;
    gm->SlayBoss();
    EXPECT_EQ(gm->gameState, 1);
    EXPECT_EQ(gm->SkillPointTotal, 3);
    EXPECT_EQ(gm->SkillPoint, 3);
    EXPECT_EQ(gm->midBossScore, 0);
    // 520 plus the held 10 makes 530; the bonus of 78.15 is a fifth of LevelCost(3), 390.73. The
    // total stays below the next goal of 896.47, so no further level follows.
    EXPECT_NEAR(gm->score, 530 + 78.15f, 0.01f);
}

}  // namespace
