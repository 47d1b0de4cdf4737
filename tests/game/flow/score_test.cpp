// Score, experience and skill points: level costs and goals, level-ups and boss levels, the boss
// fight's held-back score, the HUD's numbers and the music's tension.
#include <gtest/gtest.h>

#include "engine/audio/mixer.h"
#include "engine/audio/mixers.h"
#include "engine/core/context.h"
#include "engine/ui/text.h"
#include "game/flow/extensions.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;

namespace {

// Drives the score rules through IncrementScore on a GameManager whose state is set to 1, a run
// without a boss fight. A gain is added to the score and compared with the goal summed from
// LevelCost, which may grant levels or switch to state 2, the boss fight; the same call refreshes
// the HUD and picks the music track. That is why several tests pass a gain of 0: they set the
// fields by hand and let the call react to them.
class ScoreTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 1;
    }
    GameManager* gm = nullptr;
};

TEST(LevelCost, MatchesTheWorkedValuesAndTheCap) {
    // The cost grows with b until the cap of 5000 takes over: 22 still gives 4900.83, while 23 and
    // 200 both give 5000.
    struct Case {
        int b;
        float cost;
    } cases[] = {{0, 100},     {1, 151.15f},   {2, 254.60f},   {3, 390.73f}, {4, 550.81f},
                 {5, 729.44f}, {10, 1800.23f}, {22, 4900.83f}, {23, 5000},   {200, 5000}};
    for (const Case& c : cases) EXPECT_NEAR(GameManager::LevelCost(c.b), c.cost, 0.01f) << "b = " << c.b;
}

TEST_F(ScoreTest, GoalsAreTheSumsOfTheLevelCosts) {
    // With n levels gained, the current goal sums the costs of 0 to n - 1 and the next one adds
    // the cost of n: for 1 that is 100, then 100 + 151.15 = 251.15. The tolerance is wider than
    // for a single cost because rounding adds up.
    struct Case {
        int total;
        float current, next;
    } cases[] = {{0, 0, 100}, {1, 100, 251.15f}, {2, 251.15f, 505.74f}, {3, 505.74f, 896.47f}};
    for (const Case& c : cases) {
        gm->SkillPointTotal = c.total;
        EXPECT_NEAR(gm->GetExperienceGoal(false), c.current, 0.02f) << "level " << c.total;
        EXPECT_NEAR(gm->GetExperienceGoal(true), c.next, 0.02f) << "level " << c.total;
    }
}

TEST_F(ScoreTest, TheGoalMustBePassedNotReached) {
    gm->IncrementScore(100);
    EXPECT_EQ(gm->SkillPointTotal, 0);
    gm->IncrementScore(0.01f);
    EXPECT_EQ(gm->SkillPointTotal, 1);
    EXPECT_EQ(gm->SkillPoint, 1);
}

TEST_F(ScoreTest, ALargeGainGrantsSeveralLevelsAndStopsAtTheBossLevel) {
    // The counter is static and may carry over from other tests, so only its growth is checked.
    const int bosses = GameManager::bossesSpawned;
    gm->IncrementScore(1000);
    // 1000 lies beyond the goals 100, 251.15, 505.74 and 896.47, yet just the first two grant a
    // point; passing the third starts the fight and ends the climb.
    EXPECT_EQ(gm->SkillPointTotal, 2);
    EXPECT_EQ(gm->SkillPoint, 2);
    EXPECT_EQ(gm->gameState, 2);  // the third level is a boss, even with no boss in the table
    EXPECT_EQ(GameManager::bossesSpawned, bosses + 1);
}

TEST_F(ScoreTest, ABossFightHoldsTheScoreBack) {
    gm->gameState = 2;
    gm->score = 90;
    gm->IncrementScore(50);
    EXPECT_FLOAT_EQ(gm->score, 90);
    EXPECT_FLOAT_EQ(gm->midBossScore, 50);
    EXPECT_FLOAT_EQ(gm->sessionScore, 50);
    // Past the goal, and still no level during the fight.
    gm->score = 1000;
    gm->IncrementScore(1);
    EXPECT_EQ(gm->SkillPointTotal, 0);
    EXPECT_EQ(gm->gameState, 2);
}

TEST_F(ScoreTest, TheHudShowsTheRunScoreTruncatedAndAFullBarInABossFight) {
    UIManager* ui = make("HUD")->addComponent<UIManager>();
    ui->isPortrait = true;
    ui->MainCombo = make("MainCombo")->addComponent<engine::Text>();
    gm->IncrementScore(12.9f);
    EXPECT_EQ(ui->MainCombo->text, "12");
    // At level 0 the bar runs from 0 to 100, so 12.9 fills 0.129 of it; the fill keeps the
    // fraction that the text drops.
    EXPECT_NEAR(ui->_scoreFillTarget, 0.129f, 1e-5f);
    gm->gameState = 2;
    gm->IncrementScore(0);
    EXPECT_FLOAT_EQ(ui->_scoreFillTarget, 1);
}

TEST_F(ScoreTest, TheMusicTurnsToMidTensionAtAComboOfFifty) {
    // Let any fade left over from elsewhere end first.
    gm->startSequence(Extensions::CrossfadeVolumes("Low Tension", "Mid Tension", 0.01f,
                                                   world->context().mixers().get(gm->musicMixer), *world));
    // Three frames outlast the 0.01 second fade. A fade still running would block the track change
    // tested below.
    frames(3);
    ASSERT_FALSE(Extensions::CrossfadeActive());

    gm->_activeAudioTrack = "Low Tension";
    player->NoHitCombo = 49;
    gm->IncrementScore(0);
    EXPECT_EQ(gm->_activeAudioTrack, "Low Tension");
    EXPECT_FALSE(Extensions::CrossfadeActive());

    player->NoHitCombo = 50;
    gm->IncrementScore(0);
    EXPECT_EQ(gm->_activeAudioTrack, "Mid Tension");
    EXPECT_TRUE(Extensions::CrossfadeActive());
    // A change asked for during the fade is not queued.
    player->NoHitCombo = 0;
    gm->IncrementScore(0);
    EXPECT_EQ(gm->_activeAudioTrack, "Mid Tension");
    runFor(2.5);
    EXPECT_FALSE(Extensions::CrossfadeActive());
}

TEST_F(ScoreTest, LevelUpAchievementsReportEveryThresholdReached) {
    signedInRelease();
    gm->SkillPointTotal = 6;
    // One point past the goal for level 7 grants exactly one level, as the next goal is hundreds
    // of points away.
    gm->score = gm->GetExperienceGoal(true) + 1;
    gm->IncrementScore(0);
    EXPECT_EQ(gm->SkillPointTotal, 7);
    auto unlocked = [&](const char* id) {
        const auto* a = services.achievement(id);
        // An id without a record counts as not unlocked.
        return a && a->unlocked;
    };
    EXPECT_TRUE(unlocked("achievement_first_steps"));
    EXPECT_TRUE(unlocked("achievement_13"));
    EXPECT_FALSE(unlocked("achievement_14"));
}

}  // namespace
