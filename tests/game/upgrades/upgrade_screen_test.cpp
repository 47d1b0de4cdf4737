// The upgrade tree and its screen: node states and how chains are painted, buying, the texts of the
// two layouts, and the double-score reward.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/services/advertising.h"
#include "game/upgrades/base_upgrade.h"
#include "game/upgrades/upgrade_button.h"
#include "game/upgrades/upgrade_manager.h"
#include "tests/game/support/game_world.h"

using namespace engine;
using dashlight::BaseUpgrade;
using dashlight::GameManager;
using dashlight::UpgradeButton;
using dashlight::UpgradeManager;
using dashlight::UpgradeState;

namespace {

// Builds a small upgrade screen by hand, so that a test can choose ownership, prices and points.
// The order is upgrade(), buildScreen(), chain(), then start(): buildScreen() opens a batch,
// chain() adds nodes to the screen in um, and start() closes the batch and runs the first frame.
// Points that the first display should show are put into gm before start(). The widget pointers
// belong to the screen built last, so a test with two layouts copies those of the first before
// building the second.
class UpgradeScreenTest : public dashlight::testing::GameWorldTest {
  protected:
    GameManager* gm = nullptr;
    UpgradeManager* um = nullptr;
    // Owns the upgrades, while nodes hold plain pointers to them. Each sits in its own allocation,
    // so those pointers survive the vector's growth. SetUp() does not clear the list, so tests
    // that rebuild the world simply add to it.
    std::vector<std::unique_ptr<BaseUpgrade>> assets;
    Text *title = nullptr, *description = nullptr, *skillPoints = nullptr, *missing = nullptr,
         *lastScore = nullptr, *exp = nullptr, *ordinal = nullptr;
    Image* fill = nullptr;
    Button *evolve = nullptr, *doubleDown = nullptr;

    // Also called by hand, after TearDown(), in tests that loop over cases; gm must then point to
    // the new world's manager.
    void SetUp() override {
        GameWorldTest::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
    }

    // Ownership is written every time because a new BaseUpgrade starts out unlocked. The
    // description is built from the name, so "Nova" gives the "Nova does things." that the text
    // test expects.
    BaseUpgrade* upgrade(const std::string& name, int cost, bool owned) {
        assets.push_back(std::make_unique<BaseUpgrade>());
        BaseUpgrade* u = assets.back().get();
        u->Name = name;
        u->Description = name + " does things.";
        u->Cost = cost;
        u->Unlocked = owned;
        return u;
    }

    Text* textObject(const std::string& name, GameObject* parent) {
        return make(name, parent)->addComponent<Text>();
    }

    // A screen with its widgets under one canvas object; the manager starts on the next frame.
    void buildScreen(bool portrait) {
        GameObject* canvas = make(portrait ? "Upgrade Portrait" : "Upgrade Landscape");
        // Left open on purpose: chain() still has to add its nodes before the manager starts. The
        // caller closes it, with start() or with endBatch() when a second layout follows.
        world->beginBatch();
        um = canvas->addComponent<UpgradeManager>();
        um->isPortrait = portrait;
        title = textObject("Title", canvas);
        description = textObject("Description", canvas);
        skillPoints = textObject("SkillPoints", canvas);
        missing = textObject("Missing", canvas);
        lastScore = textObject("LastScore", canvas);
        exp = textObject("Exp", canvas);
        ordinal = textObject("Ordinal", canvas);
        fill = make("Fill", canvas)->addComponent<Image>();
        GameObject* e = make("EvolveButton", canvas);
        e->addComponent<Image>();
        evolve = e->addComponent<Button>();
        GameObject* d = make("DoubleDownButton", canvas);
        d->addComponent<Image>();
        doubleDown = d->addComponent<Button>();
        um->UpgradeTitleTextBox = title;
        um->UpgradeDescriptionTextBox = description;
        um->SkillPointsTextBox = skillPoints;
        um->MissingSkillPointsTextBox = missing;
        um->LastScoreTextBox = lastScore;
        um->ExpTextBox = exp;
        um->TotalSkillPointTextBox = ordinal;
        um->ExpFillImage = fill;
        um->EvolveButton = evolve;
        um->DoubleDownButton = doubleDown;
        // Each sprite gets a path of its own, so an assertion can tell from the path alone which
        // look was chosen.
        um->AvailableIcon = {"node"};
        um->UnlockedIcon = {"node-owned"};
        um->AvailableSelectedIcon = {"node-selected"};
        um->UnlockedSelectedIcon = {"node-owned-selected"};
        um->GoldenArrow = {"arrow-gold"};
        um->GrayArrow = {"arrow-gray"};
        um->UnlockButtonUnlockedSprite = {"evolve-owned"};
        um->UnlockButtonLockedSprite = {"evolve-locked"};
    }

    // A chain of nodes, one per upgrade (nullptr: a node that sells nothing), inside the open batch.
    std::vector<UpgradeButton*> chain(const std::vector<BaseUpgrade*>& ups) {
        std::vector<UpgradeButton*> nodes;
        for (size_t i = 0; i < ups.size(); ++i) {
            // Nodes hang under the manager in um, so chain() must follow the buildScreen() of the
            // layout they are meant for.
            GameObject* o = make("Node " + std::to_string(i), &um->gameObject());
            auto* bg = o->addComponent<Image>();
            auto* button = o->addComponent<Button>();
            auto* node = o->addComponent<UpgradeButton>();
            // Only the first node is a root; the others are reached through Next.
            node->Root = i == 0;
            node->Upgrade.ptr = ups[i];
            node->AttachedButton = button;
            node->BackgroundImage = bg;
            node->SkillImage = make("Skill", o)->addComponent<Image>();
            node->NextArrow = make("Arrow", o)->addComponent<Image>();
            node->LockedSkillSprite = {"skill-dim"};
            node->UnlockedSkillSprite = {"skill-lit"};
            // Linked backwards, because a node's successor does not exist yet when the node is
            // made. The last node keeps an empty Next, which ends the chain.
            if (!nodes.empty()) nodes.back()->Next = node;
            um->UpgradeButtons.push_back(node);
            nodes.push_back(node);
        }
        return nodes;
    }

    void start() {
        world->endBatch();
        frame();
    }
};

// ---------------------------------------------------------------------------------------------
// Node states and chains

TEST_F(UpgradeScreenTest, ChainsArePaintedFromTheirRootAndAnOwnedNodeBehindALockedOneShowsLocked) {
    // There are two arrows for three nodes, since the last one leads nowhere and is not compared.
    struct Case {
        const char* what;
        bool owned[3];
        UpgradeState expected[3];
        const char* arrows[2];
    };
    // Going from the root, owned nodes are Unlocked, the first one not owned is Available, and all
    // after it are Locked whatever they own. With {false, true, false} the root is Available and
    // the owned second node still shows Locked. An arrow is gold only when the node it leaves is
    // shown Unlocked.
    const Case cases[] = {
        {"nothing owned",
         {false, false, false},
         {UpgradeState::Available, UpgradeState::Locked, UpgradeState::Locked},
         {"arrow-gray", "arrow-gray"}},
        {"the root owned",
         {true, false, false},
         {UpgradeState::Unlocked, UpgradeState::Available, UpgradeState::Locked},
         {"arrow-gold", "arrow-gray"}},
        {"owned behind a buyable node",
         {false, true, false},
         {UpgradeState::Available, UpgradeState::Locked, UpgradeState::Locked},
         {"arrow-gray", "arrow-gray"}},
        {"owned behind a locked node",
         {false, false, true},
         {UpgradeState::Available, UpgradeState::Locked, UpgradeState::Locked},
         {"arrow-gray", "arrow-gray"}},
        {"two owned",
         {true, true, false},
         {UpgradeState::Unlocked, UpgradeState::Unlocked, UpgradeState::Available},
         {"arrow-gold", "arrow-gold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so no node or manager of the previous screen takes part.
        TearDown();
        SetUp();
        buildScreen(false);
        auto nodes =
            chain({upgrade("A", 1, c.owned[0]), upgrade("B", 1, c.owned[1]), upgrade("C", 1, c.owned[2])});
        start();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            UpgradeButton* n = nodes[i];
            EXPECT_EQ(n->State, c.expected[i]);
            // Taken from the shown state and not from the asset: an owned node behind a locked one
            // has to look locked.
            const bool owned = n->State == UpgradeState::Unlocked;
            const bool locked = n->State == UpgradeState::Locked;
            // Available and Locked share one background. What sets them apart is the dead button
            // and the hidden skill picture, checked below.
            EXPECT_EQ(n->BackgroundImage->sprite.path, owned ? "node-owned" : "node");
            EXPECT_EQ(n->AttachedButton->selectedSprite.path,
                      owned ? "node-owned-selected" : "node-selected");
            EXPECT_EQ(n->AttachedButton->interactable, !locked);
            EXPECT_TRUE(n->AttachedButton->disabledSprite.empty());
            EXPECT_EQ(n->SkillImage->enabled(), !locked);
            EXPECT_EQ(n->SkillImage->sprite.path, owned ? "skill-lit" : "skill-dim");
            if (i < 2) {
                EXPECT_EQ(n->NextArrow->sprite.path, c.arrows[i]);
            }
        }
        // A node shown locked is not for sale, even when its upgrade is owned and points are there.
        gm->SkillPoint = 5;
        for (UpgradeButton* n : nodes)
            if (n->State == UpgradeState::Locked) n->Unlock();
        // Each node costs 1 and five points are there, so a sale that ignored the lock would leave
        // fewer than five.
        EXPECT_EQ(gm->SkillPoint, 5);
    }
}

TEST_F(UpgradeScreenTest, AnInactiveNodeIsNotPaintedAndNeitherIsTheRestOfItsChain) {
    buildScreen(false);
    auto nodes = chain({upgrade("A", 1, true), upgrade("B", 1, false), upgrade("C", 1, false)});
    // Hidden before start(), so the first painting already meets the inactive node. The third node
    // is active itself, but it is reached only through the second.
    nodes[1]->gameObject().setActive(false);
    start();
    EXPECT_EQ(nodes[0]->State, UpgradeState::Unlocked);
    // The arrow depends on the node it leaves, so it turns gold although the node it points to is
    // hidden.
    EXPECT_EQ(nodes[0]->NextArrow->sprite.path, "arrow-gold");
    // Their states are still the ones node creation gave them, and nothing was painted.
    EXPECT_EQ(nodes[1]->State, UpgradeState::Locked);
    EXPECT_TRUE(nodes[1]->BackgroundImage->sprite.empty());
    EXPECT_TRUE(nodes[2]->BackgroundImage->sprite.empty());
}

TEST_F(UpgradeScreenTest, AChainThatLoopsBackOnItselfIsPaintedOnceAroundWithoutRecursingForEver) {
    buildScreen(false);
    auto nodes = chain({upgrade("A", 1, true), upgrade("B", 1, true)});
    // Closes the ring, so no empty Next ends the walk. That start() returns at all is half of the
    // test; the second node's state shows that the walk went beyond the root.
    nodes[1]->Next = nodes[0];
    start();
    EXPECT_EQ(nodes[1]->State, UpgradeState::Unlocked);
}

// ---------------------------------------------------------------------------------------------
// Buying

TEST_F(UpgradeScreenTest, BuyingCostsItsPriceOnceOpensTheNextNodeAndIsSeenByTheSharedAsset) {
    buildScreen(false);
    BaseUpgrade* a = upgrade("Long Reach", 3, false);
    auto nodes = chain({a, upgrade("Chain", 2, false)});
    // One point short of the price of 3.
    gm->SkillPoint = 2;
    gm->SkillPointTotal = 2;
    start();

    // Short of points: the evolve button is off and a press of Unlock changes nothing.
    nodes[0]->AttachedButton->click();
    EXPECT_FALSE(evolve->interactable);
    EXPECT_EQ(evolve->disabledSprite.path, "evolve-locked");
    // Calls the node directly, past the disabled button, so Unlock() has to check the price
    // itself.
    nodes[0]->Unlock();
    EXPECT_EQ(gm->SkillPoint, 2);
    EXPECT_FALSE(a->Unlocked);

    gm->SkillPoint = 4;
    gm->SkillPointTotal = 4;
    // Selecting again makes the evolve button weigh the price of 3 against the new four points.
    nodes[0]->AttachedButton->click();
    ASSERT_TRUE(evolve->interactable);
    evolve->interactable = true;
    evolve->click();
    // 4 - 3 leaves 1.
    EXPECT_EQ(gm->SkillPoint, 1);
    EXPECT_TRUE(a->Unlocked);
    EXPECT_EQ(nodes[0]->State, UpgradeState::Unlocked);
    // The next node costs 2 and only one point is left, yet it is Available: the state says that a
    // node can be reached, not that it can be paid for.
    EXPECT_EQ(nodes[1]->State, UpgradeState::Available);
    // The purchase drops the "Costs" line that selecting a node puts above the points.
    EXPECT_EQ(skillPoints->text, "Skill Points: 1");
    // The evolve button still holds the old selection; pressing again buys nothing more.
    evolve->click();
    // Charging again would have taken the single point left to -2.
    EXPECT_EQ(gm->SkillPoint, 1);

    // The owned node's selection shows the owned look on the evolve button.
    nodes[0]->AttachedButton->click();
    EXPECT_FALSE(evolve->interactable);
    // The button is off both for an owned node and for one that is too dear; only the disabled
    // sprite tells them apart.
    EXPECT_EQ(evolve->disabledSprite.path, "evolve-owned");
}

TEST_F(UpgradeScreenTest, ANodeBoughtInOneLayoutCannotBeBoughtAgainInTheOtherAfterARotation) {
    // Both layouts are built and started, as the scene has them; the orientation then shows one.
    BaseUpgrade* a = upgrade("Long Reach", 3, false);
    BaseUpgrade* b = upgrade("Chain", 2, false);
    buildScreen(false);
    // Both layouts get the same two assets but nodes of their own. A purchase is recorded in the
    // asset, while each node keeps its own State that has to be brought up to date.
    auto land = chain({a, b});
    // Kept now, because the second buildScreen() overwrites evolve and um.
    Button* landEvolve = evolve;
    GameObject* landscape = &um->gameObject();
    // Closes the landscape batch before buildScreen() opens the one for portrait.
    world->endBatch();
    buildScreen(true);
    auto port = chain({a, b});
    Button* portEvolve = evolve;
    GameObject* portrait = &um->gameObject();
    gm->SkillPoint = 5;
    gm->SkillPointTotal = 5;
    start();
    // Hidden only after the first frame, so the portrait nodes were painted while nothing was
    // owned and hold outdated states when they are shown again.
    portrait->setActive(false);
    frame();

    land[0]->AttachedButton->click();
    landEvolve->interactable = true;
    landEvolve->click();
    // 5 - 3 leaves 2.
    ASSERT_EQ(gm->SkillPoint, 2);
    ASSERT_TRUE(a->Unlocked);

    for (int turn = 0; turn < 2; ++turn) {  // to portrait, back to landscape and to portrait again
        landscape->setActive(false);
        portrait->setActive(true);
        frame();
        // No portrait node was pressed, so this state can only come from the refresh when the
        // layout is shown.
        EXPECT_EQ(port[0]->State, UpgradeState::Unlocked);
        EXPECT_EQ(port[1]->State, UpgradeState::Available);
        port[0]->AttachedButton->click();
        EXPECT_FALSE(portEvolve->interactable);
        EXPECT_EQ(portEvolve->disabledSprite.path, "evolve-owned");
        portEvolve->interactable = true;  // even a press that gets through buys nothing
        portEvolve->click();
        port[0]->Unlock();
        EXPECT_EQ(gm->SkillPoint, 2);
        portrait->setActive(false);
        landscape->setActive(true);
        frame();
        land[0]->Unlock();
        EXPECT_EQ(gm->SkillPoint, 2);
    }
}

TEST_F(UpgradeScreenTest, ALayoutShownAgainShowsTheSkillPointsAndSelectionAsTheyAreNow) {
    // Portrait selects a node it can afford, landscape then spends the points: back in portrait the
    // texts and the evolve button must not keep the figures from before the rotation.
    BaseUpgrade* a = upgrade("Long Reach", 1, true);
    BaseUpgrade* b = upgrade("Chain", 3, false);
    buildScreen(false);
    // The first upgrade is owned, which makes the second one, at 3 points, the node for sale.
    auto land = chain({a, b});
    Button* landEvolve = evolve;
    GameObject* landscape = &um->gameObject();
    world->endBatch();
    buildScreen(true);
    auto port = chain({a, b});
    // The portrait texts are the ones built last. The evolve member also stays with portrait,
    // which is why only the landscape button needed a copy.
    Text* portPoints = skillPoints;
    Text* portMissing = missing;
    GameObject* portrait = &um->gameObject();
    gm->SkillPoint = 4;
    gm->SkillPointTotal = 5;
    start();
    landscape->setActive(false);
    frame();

    port[1]->AttachedButton->click();
    EXPECT_EQ(portPoints->text, "(4 SP)");
    // Four points cover the price of 3, so the button starts out on and has to be switched off
    // later.
    EXPECT_TRUE(evolve->interactable);

    portrait->setActive(false);
    landscape->setActive(true);
    frame();
    gm->SkillPoint = 2;  // spent elsewhere on the screen while portrait was hidden
    land[0]->AttachedButton->click();
    EXPECT_FALSE(landEvolve->interactable);

    landscape->setActive(false);
    portrait->setActive(true);
    frame();
    EXPECT_EQ(portPoints->text, "(2 SP)");
    // 2 - 3 = -1. Nothing was pressed in portrait after it came back, so showing the layout has to
    // work out the kept selection again.
    EXPECT_EQ(portMissing->text, "(-1 SP)");
    EXPECT_FALSE(evolve->interactable);
    EXPECT_EQ(gm->SkillPoint, 2);
}

TEST_F(UpgradeScreenTest, SelectingANodeWithoutAnUpgradeLeavesThePreviousSelectionAlone) {
    buildScreen(false);
    auto nodes = chain({upgrade("A", 1, false), nullptr});
    gm->SkillPoint = 1;
    start();
    nodes[0]->AttachedButton->click();
    const std::string before = title->text;
    // Behind an unowned root this node would be Locked. Setting the state by hand leaves the
    // missing upgrade as the only reason to ignore it.
    nodes[1]->State = UpgradeState::Available;
    um->UpdateUpgradeDescription(nodes[1]);
    EXPECT_EQ(title->text, before);
    // The title alone could stay while the selection was lost, so a purchase proves that the first
    // node is still selected.
    evolve->click();
    EXPECT_TRUE(nodes[0]->Upgrade->Unlocked) << "the evolve button still buys the earlier selection";
}

TEST_F(UpgradeScreenTest, PointsSpentUnlockTheirAchievementsUpToTheFirstThresholdNotReached) {
    // Points earned in all and points left after the purchase; the difference is what has been
    // spent.
    struct Case {
        int total, left;
        std::vector<std::string> unlocked;
    };
    const std::vector<std::string> all = {"achievement_18", "achievement_24", "achievement_25",
                                          "achievement_26"};
    // The cases sit on both sides of the thresholds: 9 - 1 = 8 spent misses the second achievement
    // and 9 - 0 = 9 gets it, 17 gets the third, 40 - 14 = 26 misses the fourth and 30 - 3 = 27
    // gets it. Points merely earned do not count, or 40 would unlock all four.
    const Case cases[] = {
        {1, 0, {"achievement_18"}},
        {9, 1, {"achievement_18"}},
        {9, 0, {"achievement_18", "achievement_24"}},
        {17, 0, {"achievement_18", "achievement_24", "achievement_25"}},
        {40, 14, {"achievement_18", "achievement_24", "achievement_25"}},
        {30, 3, {"achievement_18", "achievement_24", "achievement_25", "achievement_26"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " earned, " + std::to_string(c.left) + " left");
        TearDown();
        SetUp();
        // Has to follow SetUp(), as each case starts anew. The block after the loop leaves this
        // call out and expects no achievement.
        signedInRelease();
        buildScreen(false);
        auto nodes = chain({upgrade("A", 1, false)});
        gm->SkillPointTotal = c.total;
        // One more than should be left, because the node bought below costs 1.
        gm->SkillPoint = c.left + 1;
        start();
        nodes[0]->Unlock();
        for (const std::string& id : all) {
            const auto* a = services.achievement(id);
            const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end();
            // An achievement without a record counts as not unlocked, so the pointer is tested
            // first.
            EXPECT_EQ(a && a->unlocked, expected) << id;
        }
    }
    // A development build reports nothing.
    TearDown();
    SetUp();
    buildScreen(false);
    auto nodes = chain({upgrade("A", 1, false)});
    // All 30 points are spent after the purchase, enough for each of the four achievements, so the
    // zero below comes from the build and not from a threshold.
    gm->SkillPointTotal = 30;
    gm->SkillPoint = 1;
    start();
    nodes[0]->Unlock();
    EXPECT_EQ(dashlight::Social::counts(world->context()).achievementsUnlocked, 0);
}

// ---------------------------------------------------------------------------------------------
// Texts

TEST_F(UpgradeScreenTest, LandscapeCostIsSingularOnlyForExactlyOnePoint) {
    // Zero takes the plural like 2 and 12. A price of 12 is also beyond the five points held, and
    // the landscape text stays the same for it.
    for (int cost : {0, 1, 2, 12}) {
        SCOPED_TRACE(cost);
        TearDown();
        SetUp();
        buildScreen(false);
        auto nodes = chain({upgrade("Nova", cost, false)});
        gm->SkillPoint = 5;
        start();
        nodes[0]->AttachedButton->click();
        EXPECT_EQ(title->text, "Nova");
        EXPECT_EQ(description->text, "Nova does things.");
        // Landscape puts price and points into one text on two lines, where portrait spreads them
        // over the title and the points text.
        EXPECT_EQ(skillPoints->text, "Costs " + std::to_string(cost) +
                                         (cost == 1 ? " Skill Point" : " Skill Points") +
                                         "\nSkill Points: 5");
    }
}

TEST_F(UpgradeScreenTest, PortraitShowsTheShortfallOnlyForABuyableNodeThePlayerCannotAfford) {
    buildScreen(true);
    // Owned, buyable and locked, in that order. The two points held fall short of the second node
    // by 3 and of the third by 7, but only the second may show it.
    auto nodes = chain({upgrade("A", 1, true), upgrade("B", 5, false), upgrade("C", 9, false)});
    gm->SkillPoint = 2;
    start();
    struct Case {
        int node;
        const char* title;
        const char* shortfall;
    } const cases[] = {
        {0, "A (1 SP)", ""},         // owned
        {1, "B (5 SP)", "(-3 SP)"},  // buyable, three short
        {2, "C (9 SP)", ""},         // locked
    };
    for (const Case& c : cases) {
        nodes[c.node]->AttachedButton->interactable = true;
        // Called directly, because a locked node's button is off and the test still needs that
        // node's texts.
        um->UpdateUpgradeDescription(nodes[c.node]);
        EXPECT_EQ(title->text, c.title);
        EXPECT_EQ(skillPoints->text, "(2 SP)");
        EXPECT_EQ(missing->text, c.shortfall) << c.title;
    }
}

// The last two digits decide before the last one does: 1012 ends in 12 and takes "th" despite its
// final 2, while 22 takes "nd". The function is static, so no world is needed.
TEST(UpgradeOrdinals, ElevenTwelveAndThirteenTakeThInEveryHundred) {
    const std::pair<int, const char*> cases[] = {
        {1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},   {10, "th"},  {11, "th"},
        {12, "th"},  {13, "th"},  {21, "st"},  {22, "nd"},  {23, "rd"},  {101, "st"},
        {111, "th"}, {112, "th"}, {113, "th"}, {121, "st"}, {1012, "th"}};
    for (auto [n, suffix] : cases) EXPECT_EQ(UpgradeManager::OrdinalSuffix(n), suffix) << n;
}

TEST_F(UpgradeScreenTest, WithNoPointEarnedTheDisplaysShowTheFirstPointAndTheFirstLevelsSpan) {
    buildScreen(false);
    chain({upgrade("A", 1, false)});
    // The fraction shows that the texts cut off and do not round: 42.9 reads 42.
    gm->score = 42.9f;
    gm->sessionScore = 42.9f;
    start();
    // With no point earned the display reads 1st and not 0th.
    EXPECT_EQ(ordinal->text, "1st Skill Point");
    EXPECT_EQ(exp->text, "42 / " + std::to_string(static_cast<int>(GameManager::LevelCost(0))));
    EXPECT_EQ(lastScore->text, "Score: 42");
    EXPECT_EQ(skillPoints->text, "Skill Points: 0");
    // The bar uses the full 42.9, unlike the text beside it.
    EXPECT_NEAR(fill->fillAmount, 42.9f / GameManager::LevelCost(0), 1e-5);
}

// ---------------------------------------------------------------------------------------------
// The double-score reward

TEST_F(UpgradeScreenTest, TheRewardDoublesTheRunOnceAndGrantsEveryLevelItPaysFor) {
    buildScreen(false);
    chain({upgrade("A", 1, false)});
    // Set before start(), since the button's state is checked right after the first frame.
    gm->DoubleDownEnabled = true;
    // Three levels' worth of experience arrive at once.
    const float threeLevels =
        GameManager::LevelCost(0) + GameManager::LevelCost(1) + GameManager::LevelCost(2);
    // Score, experience and record start out equal, so each of them should end at exactly twice
    // this sum.
    gm->sessionScore = threeLevels;
    gm->score = threeLevels;  // the run's score is already in the experience
    gm->highScore = threeLevels;
    // Three points earned match the three levels already passed, and one of them is unspent.
    // Points gained later are counted from here.
    gm->SkillPointTotal = 3;
    gm->SkillPoint = 1;
    start();
    EXPECT_TRUE(doubleDown->interactable);

    ads.setOutcome(dashlight::AdOutcome::Show);
    runFor(1.0);  // the advertisement loads
    // Only starts the advertisement; the reward arrives while the following seconds run.
    um->ShowRewardedAd();
    runFor(30.0);

    EXPECT_FALSE(gm->DoubleDownEnabled);
    EXPECT_FALSE(doubleDown->interactable);
    EXPECT_FLOAT_EQ(gm->sessionScore, 2 * threeLevels);
    EXPECT_FLOAT_EQ(gm->highScore, 2 * threeLevels);
    // The experience already held the run once, so the reward adds it a second time and does not
    // double anything earned before.
    EXPECT_FLOAT_EQ(gm->score, 2 * threeLevels);
    // Every goal the doubled experience passes is a point; the next goal is still ahead.
    EXPECT_LT(gm->score, gm->GetExperienceGoal(true));
    EXPECT_GE(gm->score, gm->GetExperienceGoal(false));
    // Derived from the totals and not written as a number, so the test holds for any level costs.
    // The two goal checks above make sure that no level was left ungranted.
    const int gained = gm->SkillPointTotal - 3;
    EXPECT_GE(gained, 1);
    // Each point gained is also free to spend, so the unspent count rises from 1 by the same
    // amount.
    EXPECT_EQ(gm->SkillPoint, 1 + gained);
    EXPECT_EQ(lastScore->text, "Score: " + std::to_string(static_cast<long long>(2 * threeLevels)));

    // Shown once: the advertisement of this visit is spent, so a second press shows nothing more.
    const float after = gm->sessionScore;
    um->ShowRewardedAd();
    runFor(30.0);
    // A second reward would have raised the score to four times the original run.
    EXPECT_FLOAT_EQ(gm->sessionScore, after);
}

TEST_F(UpgradeScreenTest, AnAdvertisementThatFailsIsOnlyLoggedAndDoubleDownThenDoesNothing) {
    // In place before the screen's first frame, as is the outcome below, so a failure during
    // loading is caught.
    LogCapture log;
    ads.setOutcome(dashlight::AdOutcome::FailToLoad);
    buildScreen(false);
    chain({upgrade("A", 1, false)});
    gm->DoubleDownEnabled = true;
    gm->sessionScore = 10;
    start();
    // Time for the load to fail before the button is pressed.
    runFor(2.0);
    um->ShowRewardedAd();
    runFor(2.0);
    // Only the fixed beginning is compared; whatever reason follows it is left open.
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToLoad event received with message: "));
    EXPECT_FLOAT_EQ(gm->sessionScore, 10);
    // The offer is used up by a reward and not by an attempt, so it stays on after the failure.
    EXPECT_TRUE(gm->DoubleDownEnabled);
}

}  // namespace
