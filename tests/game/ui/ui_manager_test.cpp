// The HUD: pips, combo tiers, score texts and clamps, the bar's easing, skill points and boss bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/hud_fixture.h"

namespace dashlight::testing {
namespace {

// Calls UIManager's update methods directly on the HUD built by HudTest and reads back active
// flags, texts and fill amounts. Nearly all of them take effect at once, so no frame is needed;
// the score bar is the exception, as UpdateScore only sets a target that later frames approach.
// The shared GetUIManager follows the newest HUD and becomes null when that one is destroyed,
// without falling back to an older one still alive.
TEST_F(HudTest, TheLastCreatedHudIsTheOneOnScreen) {
    EXPECT_EQ(UIManager::GetUIManager, hud);
    UIManager* second = makeHud("HUD 2", true, 0);
    EXPECT_EQ(UIManager::GetUIManager, second);
    world->destroy(&second->gameObject());
    world->flushDestroyed();
    EXPECT_EQ(UIManager::GetUIManager, nullptr);
}

TEST_F(HudTest, HealthShowsTheFirstPipsAndNeverMoreThanFour) {
    // The values jump up and down so that pips must switch off as well as on; 7 lights all four
    // and -2 none.
    for (int h : {4, 0, 3, 1, 7, -2}) {
        hud->UpdateHealth(h);
        int want = std::clamp(h, 0, 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(hud->HealthImages[size_t(i)]), i < want) << "h " << h << " pip " << i;
    }
}

TEST_F(HudTest, ComboSwitchesTiersExactlyAtTheirBounds) {
    struct Case {
        int combo, tier;  // -1: the base badge
    };
    // Each bound is tried from both sides: 9 keeps the base badge and 10 starts tier 0, then 30,
    // 50 and 100 start the next ones. The last tier has no upper end.
    for (Case c : {Case{-4, -1}, Case{0, -1}, Case{9, -1}, Case{10, 0}, Case{29, 0}, Case{30, 1}, Case{49, 1},
                   Case{50, 2}, Case{99, 2}, Case{100, 3}, Case{5000, 3}}) {
        hud->UpdateCombo(c.combo);
        EXPECT_EQ(hud->ComboText->text, "+" + std::to_string(c.combo));
        EXPECT_EQ(shown(hud->baseComboMultiplier), c.tier < 0) << c.combo;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(hud->comboMultiplers[size_t(i)]), i == c.tier) << c.combo;
    }
    // Without a base badge the tiers still switch.
    hud->baseComboMultiplier.reset();
    hud->UpdateCombo(3);
    EXPECT_EQ(countShown(hud->comboMultiplers), 0);
    hud->UpdateCombo(31);
    EXPECT_TRUE(shown(hud->comboMultiplers[1]));
}

TEST_F(HudTest, RunScoreReadsAsTheLayoutWantsIt) {
    hud->UpdateMainCombo(1234);
    EXPECT_EQ(hud->MainCombo->text, "Score:1234");
    UIManager* portrait = makeHud("Portrait", true, 0);
    portrait->UpdateMainCombo(1234);
    EXPECT_EQ(portrait->MainCombo->text, "1234");
}

TEST_F(HudTest, ScoreClampsTheBarAndPutsThePercentSignFirst) {
    struct Case {
        float s, goal, fill;
        const char* text;
    };
    // The percentage is cut, not rounded, so 99.9 reads %99, yet rounding errors must not turn 53
    // into 52. A goal of 0 is never divided by: a score of 0 gives an empty bar and a positive one
    // a full bar.
    for (Case c : {Case{150, 100, 1, "%100"}, Case{-5, 100, 0, "%0"}, Case{1, 1, 1, "%100"}, Case{42, 100, 0.42f, "%42"},
                   // 53 / 100 in single precision times 100 is just under 53
                   Case{53, 100, 0.53f, "%53"}, Case{590, 1000, 0.59f, "%59"}, Case{99.9f, 100, 0.999f, "%99"},
                   Case{0, 0, 0, "%0"}, Case{5, 0, 1, "%100"}}) {
        hud->UpdateScore(c.s, c.goal);
        // The target is checked and not fillAmount, which has not moved because no frame has run.
        EXPECT_NEAR(hud->_scoreFillTarget, c.fill, 1e-5) << c.s << " of " << c.goal;
        EXPECT_EQ(hud->ScorePercentageText->text, c.text) << c.s << " of " << c.goal;
    }
}

TEST_F(HudTest, BarEasesTowardItsTargetWithoutSnapping) {
    hud->UpdateScore(80, 100);
    frame();
    float first = hud->ScoreImage->fillAmount;
    // At the default speed one frame covers the gap times the frame time: at 60 frames a second,
    // 0.8 / 60 is about 0.013. The gap shrinks by a share of itself, so after one second the bar
    // stands near 0.5 and after eleven it is within 0.001 of the target.
    EXPECT_NEAR(first, 0.8f * float(kFrame), 1e-4);  // a fraction of the gap per frame
    runFor(1);
    float later = hud->ScoreImage->fillAmount;
    EXPECT_GT(later, first);
    EXPECT_LT(later, 0.8f);
    runFor(10);
    EXPECT_NEAR(hud->ScoreImage->fillAmount, 0.8f, 1e-3);
    hud->ScoreFillSpeed = 1000;  // a step larger than the gap covers the gap and no more
    // The target now lies below the bar, so this also covers easing downwards.
    hud->UpdateScore(20, 100);
    frame();
    EXPECT_NEAR(hud->ScoreImage->fillAmount, 0.2f, 1e-6);
}

TEST_F(HudTest, SkillPointsFillTheIconsThenCountTheRest) {
    struct Case {
        int sp, icons;
        const char* text;
    };
    for (Case c : {Case{7, 5, "+2"}, Case{3, 3, ""}, Case{5, 5, ""}, Case{0, 0, ""}, Case{6, 5, "+1"}}) {
        hud->UpdateSkillPoints(c.sp);
        EXPECT_EQ(countShown(hud->SkillPointImages), c.icons) << c.sp;
        for (int i = 0; i < c.icons; ++i) EXPECT_TRUE(shown(hud->SkillPointImages[size_t(i)])) << c.sp;
        EXPECT_EQ(hud->SkillPointsText->text, c.text) << c.sp;
    }
    // Portrait shows the whole number as text and lights no icon, even though this HUD has two.
    UIManager* portrait = makeHud("Portrait", true, 2);
    portrait->UpdateSkillPoints(3);
    EXPECT_EQ(portrait->SkillPointsText->text, "+3");
    EXPECT_EQ(countShown(portrait->SkillPointImages), 0);
}

TEST_F(HudTest, BossBarOfTheKindShowsAndEveryFillTakesTheBossHealth) {
    struct Case {
        int id;
        std::vector<int> health;  // one entry per boss enemy (the chain has several)
        int maxHealth;
        float fill;
    };
    // The chain is measured against this total and not against one segment's maximum: 8 + 8 + 4 =
    // 20 is divided by it.
    const float chain = Clutcher::_maxHealth;
    for (const Case& c : {Case{3, {6}, 8, 0.75f}, Case{5, {1}, 3, 1.0f / 3}, Case{6, {8}, 8, 1},
                          Case{4, {8, 8, 4}, 8, 20.0f / chain}}) {
        std::vector<BasicEnemy*> made;
        for (int h : c.health) made.push_back(boss(c.id, h, c.maxHealth));
        // The decoy has 1 of 100 health, so counting it would visibly shift the fill.
        boss(c.id == 3 ? 5 : 3, 1, 100);  // another kind's boss does not count
        hud->UpdateBossData(c.id);
        std::vector<bool> want(4, false);
        // Kinds 3 to 6 map to bars 0 to 3, so kind 5 shows the third bar.
        want[size_t(c.id - 3)] = true;
        EXPECT_EQ(barsShown(), want) << "kind " << c.id;
        for (auto& img : hud->BossHealthBarImages) EXPECT_NEAR(img->fillAmount, c.fill, 1e-5) << "kind " << c.id;
        for (BasicEnemy* e : world->findAll<BasicEnemy>()) world->destroy(&e->gameObject());
        // The hunter's BasicEnemy sits on a child, so destroying the enemies alone would leave its
        // root behind. The flush then clears the world for the next kind.
        for (Hunter* h : world->findAll<Hunter>()) world->destroy(&h->gameObject());
        world->flushDestroyed();
    }
}

TEST_F(HudTest, OtherBossIdsOnlyToggleAndClosingHidesEveryBar) {
    boss(3, 4, 8);
    hud->UpdateBossData(3);
    hud->UpdateBossData(9);
    EXPECT_EQ(barsShown(), std::vector<bool>(4, false));
    // Id 9 hides the bars but leaves the fills at the hunter's 4 / 8 = 0.5.
    for (auto& img : hud->BossHealthBarImages) EXPECT_NEAR(img->fillAmount, 0.5f, 1e-6);
    hud->ToggleBossUI(true, 6);
    EXPECT_EQ(barsShown(), (std::vector<bool>{false, false, false, true}));
    hud->ToggleBossUI(false, 0);
    EXPECT_EQ(barsShown(), std::vector<bool>(4, false));
}

TEST_F(HudTest, BossWithoutMaximumHealthGivesAnEmptyBar) {
    boss(6, 3, 0);
    hud->UpdateBossData(6);
    // Kind 6 owns the last bar, but every fill takes the same value, so the first one serves for
    // the check. A maximum of 0 must give 0, even with 3 health left.
    EXPECT_EQ(hud->BossHealthBarImages[0]->fillAmount, 0);
}

}  // namespace
}  // namespace dashlight::testing
