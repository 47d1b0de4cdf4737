// The movement upgrades in play: the range that grows with the combo, the star map and its travel,
// and the pull that flings the enemies behind the figure into the dash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/player/player_fixture.h"
#include "game/upgrades/chain_dash.h"
#include "game/upgrades/fast_travel.h"
#include "game/upgrades/jump_tracker_hook.h"
#include "game/upgrades/map_control.h"
#include "game/upgrades/pull.h"
#include "game/upgrades/range_upgrade.h"
#include "game/upgrades/star_travel_button.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class MovementUpgradeTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        travel.Unlocked = true;
        player->HyperspaceUpgrade.ptr = &travel;
    }
    FastTravel travel;
};

// ---------------------------------------------------------------------------------------------
// Range

TEST_F(MovementUpgradeTest, RangeFollowsTheComboUpToItsCapAndTheTitanSlayerFromThirty) {
    RangeUpgrade range;
    int raised = 0;
    range.addOnExecution([&] { ++raised; });
    struct Case {
        int combo;
        float bonus;
        bool titan;
    } cases[] = {{0, 0, false},  {1, 0.2105f, false}, {19, 3.9995f, false}, {20, 4, false},
                 {29, 4, false}, {30, 4, true},       {250, 4, true}};
    for (const Case& c : cases) {
        player->NoHitCombo = c.combo;
        range.Execute(*world);
        EXPECT_NEAR(player->JumpDistanceBonus, c.bonus, 1e-5) << "combo " << c.combo;
        EXPECT_EQ(player->TitanSlayerFlag, c.titan) << "combo " << c.combo;
    }
    EXPECT_EQ(raised, 7);
    EXPECT_NEAR(player->GetJumpDistance(), 8.21f, 1e-5);

    // The values stay until the next Execute, combo broken or not; a locked upgrade changes nothing.
    player->NoHitCombo = 0;
    EXPECT_TRUE(player->TitanSlayerFlag);
    range.Unlocked = false;
    range.Execute(*world);
    EXPECT_EQ(player->JumpDistanceBonus, 4);
    EXPECT_TRUE(player->TitanSlayerFlag);
    EXPECT_EQ(raised, 7);
}

TEST_F(MovementUpgradeTest, FromTheJumpStartListTheRangeReachesTheJumpItStarts) {
    RangeUpgrade range;
    hub->OnJumpStart.upgrades.push_back({&range});
    player->NoHitCombo = 20;
    player->JumpStart({10, 0});
    EXPECT_NEAR(player->targetLocation.x, 8.21f, 1e-4) << "clamped with the bonus of this combo";
}

TEST_F(MovementUpgradeTest, TheTitanSlayerLetsTheDashBreakIntoABigEnemy) {
    RangeUpgrade range;
    hub->OnJumpStart.upgrades.push_back({&range});
    for (int combo : {29, 30}) {
        SCOPED_TRACE(combo);
        player->transform().setPosition(engine::Vec3(0, 0, 0));
        BasicEnemy* big = makeEnemy({1.5f, 0}, BasicEnemy::bigEnemyHealth, 0.3f);
        frame();
        player->NoHitCombo = combo;
        player->JumpStart({3, 0});
        dashToEnd();
        EXPECT_EQ(big->health, combo >= 30 ? 7 : 8);
        world->destroy(&big->gameObject());
        frame();
    }
}

// ---------------------------------------------------------------------------------------------
// Fast travel

TEST_F(MovementUpgradeTest, TheMapOpensThenAChosenStarIsReachedAtAnyDistance) {
    engine::GameObject* star = makeStar({40, -30});
    int raised = 0;
    travel.addOnExecution([&] { ++raised; });

    travel.Execute(*world);
    EXPECT_TRUE(FastTravel::MapToggled);
    EXPECT_FALSE(player->jumping);

    engine::LogCapture log;
    travel.SetTarget(*world, star);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "CLICKED FT"), log.lines.end());
    EXPECT_FALSE(FastTravel::MapToggled);
    EXPECT_TRUE(player->jumping);
    EXPECT_EQ(player->targetLocation, Vec2(40, -30)) << "not cut short to the jump range";
    EXPECT_EQ(raised, 2);
    dashToEnd(2000);
    EXPECT_EQ(position(), Vec2(40, -30));
    EXPECT_EQ(player->health, 4) << "a star landing is no miss";

    // The map control twice later in the run goes back to the same star.
    player->transform().setPosition(engine::Vec3(0, 0, 0));
    travel.Execute(*world);
    travel.Execute(*world);
    EXPECT_EQ(player->targetLocation, Vec2(40, -30));
    EXPECT_TRUE(player->jumping);
}

TEST_F(MovementUpgradeTest, WithoutALiveStarTheOpenMapStaysOpenAndNothingJumps) {
    travel.Execute(*world);  // open, nothing chosen yet
    travel.Execute(*world);
    EXPECT_TRUE(FastTravel::MapToggled);
    EXPECT_FALSE(player->jumping);

    // The chosen star goes (its scene unloaded): the same.
    engine::GameObject* star = makeStar({9, 9});
    FastTravel::MapToggled = false;
    travel.SetTarget(*world, star);  // opens the map with the star chosen
    ASSERT_TRUE(FastTravel::MapToggled);
    world->destroy(star);
    frame();
    travel.Execute(*world);
    EXPECT_TRUE(FastTravel::MapToggled);
    EXPECT_FALSE(player->jumping);
    EXPECT_EQ(travel.targetStar(), nullptr);
}

TEST_F(MovementUpgradeTest, LockedFastTravelOnlyRaisesItsListeners) {
    engine::GameObject* star = makeStar({9, 9});
    travel.Unlocked = false;
    int raised = 0;
    travel.addOnExecution([&] { ++raised; });
    travel.Execute(*world);
    travel.SetTarget(*world, star);
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(FastTravel::MapToggled);
    EXPECT_FALSE(player->jumping);
}

TEST_F(MovementUpgradeTest, ATravelRequestedMidDashFollowsTheSecondTapRulesAndClosesTheMap) {
    engine::GameObject* star = makeStar({30, 0});
    player->JumpStart({0, 3});
    frame();
    ASSERT_TRUE(player->jumping);
    travel.Execute(*world);
    travel.SetTarget(*world, star);
    EXPECT_FALSE(FastTravel::MapToggled);
    EXPECT_EQ(player->targetLocation, Vec2(0, 3)) << "no hit yet and no chain dash: ignored";
}

// A tap on the way to a far star must not cut the trip short to the jump range from where the figure
// is then; a chain dash re-aimed from it is an ordinary dash again.
TEST_F(MovementUpgradeTest, ATapDuringTheTripKeepsTheStarAsTheDestination) {
    ChainDash chain;
    chain.Unlocked = true;
    player->ChainDashUpgrade.ptr = &chain;
    engine::GameObject* star = makeStar({30, 0});
    travel.Execute(*world);
    travel.SetTarget(*world, star);
    frames(3);
    ASSERT_TRUE(player->jumping);
    player->JumpStart({position().x, 5});  // no hit yet: only the clamp runs
    EXPECT_EQ(player->targetLocation, Vec2(30, 0));
    dashToEnd(2000);
    EXPECT_EQ(position(), Vec2(30, 0));

    travel.Execute(*world);
    travel.SetTarget(*world, star);
    player->transform().setPosition(engine::Vec3(-10, 0, 0));
    frames(3);
    player->hitFlag = true;
    player->JumpStart({position().x + 20, 0});
    EXPECT_NEAR(engine::Vec2::distance(player->targetLocation, position()), Player::JumpDistance, 1e-4);

    // A chain dash re-aimed from the map at a star is a trip again.
    frames(2);
    player->hitFlag = true;
    travel.Execute(*world);
    travel.SetTarget(*world, star);
    ASSERT_EQ(player->targetLocation, Vec2(30, 0));
    frames(2);
    player->JumpStart({position().x, 5});
    EXPECT_EQ(player->targetLocation, Vec2(30, 0));
}

// The real star templates: their travel button picks their own star and is the image that the run
// start and the boss fights show and hide.
TEST_F(MovementUpgradeTest, AStarTemplatesTravelButtonChoosesItsStar) {
    const auto assets = std::filesystem::path(DASHLIGHT_SHARED_DIR).parent_path() / "assets/templates";
    engine::Layers::add("Stars");
    for (const char* name : {"LargeStar", "PioneerStarSmall"}) {
        SCOPED_TRACE(name);
        std::ifstream in(assets / (std::string(name) + ".json"));
        addTemplate(name, nlohmann::json::parse(in));
        engine::GameObject* star = world->instantiate(engine::TemplateRef{name}, engine::Vec3(12, 5, 0));
        ASSERT_TRUE(star);
        auto* canvas = star->getComponentInChildren<engine::Canvas>(true);
        ASSERT_TRUE(canvas);
        auto* image = canvas->gameObject().getComponentInChildren<engine::Image>(true);
        ASSERT_TRUE(image);
        auto* button = image->gameObject().getComponent<engine::Button>();
        ASSERT_TRUE(button);
        ASSERT_TRUE(image->gameObject().getComponent<StarTravelButton>());

        FastTravel::MapToggled = true;
        player->jumping = false;
        player->transform().setPosition(engine::Vec3(0, 0, 0));
        button->click();
        EXPECT_EQ(travel.targetStar(), star);
        EXPECT_EQ(player->targetLocation, Vec2(12, 5));
        EXPECT_FALSE(FastTravel::MapToggled);

        // Zoomed out to the map, the button keeps its size on screen; at the base zoom it is as made.
        const engine::Vec3 made = image->transform().localScale();
        FastTravel::MapToggled = true;  // the figure's camera steps hold the map zoom
        camera->orthographicSize = 75;
        frame();
        EXPECT_NEAR(image->transform().localScale().x, made.x * 15, 1e-3);
        FastTravel::MapToggled = false;
        camera->orthographicSize = 5;
        frame();
        EXPECT_NEAR(image->transform().localScale().x, made.x, 1e-6);
    }
}

TEST_F(MovementUpgradeTest, TheMapControlShowsWithTheUpgradeAndClosesWithoutTravel) {
    engine::GameObject* canvas = make("Map Canvas");
    world->beginBatch();
    auto* mapButton = make("Map", canvas)->addComponent<engine::Button>();
    auto* closeButton = make("Close", canvas)->addComponent<engine::Button>();
    auto* control = canvas->addComponent<MapControl>();
    control->Upgrade.ptr = &travel;
    control->MapButton = mapButton;
    control->CloseButton = closeButton;
    world->endBatch();

    travel.Unlocked = false;
    frame();
    EXPECT_FALSE(mapButton->gameObject().activeSelf());
    EXPECT_FALSE(closeButton->gameObject().activeSelf());

    travel.Unlocked = true;
    frame();
    EXPECT_TRUE(mapButton->gameObject().activeSelf());
    EXPECT_FALSE(closeButton->gameObject().activeSelf());

    mapButton->click();
    frame();
    EXPECT_TRUE(FastTravel::MapToggled);
    EXPECT_TRUE(closeButton->gameObject().activeSelf());

    closeButton->click();
    frame();
    EXPECT_FALSE(FastTravel::MapToggled);
    EXPECT_FALSE(player->jumping);
    EXPECT_FALSE(closeButton->gameObject().activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Pull

class PullTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        addTemplate("Marker", nlohmann::json{{"name", "Marker"}});
        pull.JumpTrackerPrefab = {"Marker"};
        pull.Unlocked = true;
        hub->OnJumpStart.upgrades.push_back({&pull});
        hub->OnJumpEnd.add([this] { pull.SetTracker(*world); });
    }
    // An enemy that does not home, so only the pull moves it.
    BasicEnemy* still(Vec2 at) { return makeEnemy(at, 1, 0.2f); }
    Vec2 velocityOf(BasicEnemy* e) const {
        return e->gameObject().getComponent<engine::Rigidbody>()->velocity();
    }
    Pull pull;
};

TEST_F(PullTest, TheMarkerShowsWhereThePreviousJumpBegan) {
    player->hitFlag = true;
    player->JumpStart({2, 0});
    EXPECT_EQ(pull.jumpOrigin(), Vec2(0, 0));
    player->hitFlag = true;
    dashToEnd();
    ASSERT_TRUE(pull.trackerMarker());
    EXPECT_EQ(pull.trackerSpot(), Vec2(0, 0));

    player->JumpStart({2, 2});
    player->hitFlag = true;
    dashToEnd();
    engine::GameObject* marker = pull.trackerMarker();
    EXPECT_EQ(marker->transform().position(), engine::Vec3(2, 0, 0));

    // Gone with its scene, it is made again at the next landing.
    world->destroy(marker);
    frame();
    player->JumpStart({0, 2});
    player->hitFlag = true;
    dashToEnd();
    ASSERT_TRUE(pull.trackerMarker());
    EXPECT_EQ(pull.trackerMarker()->transform().position(), engine::Vec3(2, 2, 0));
}

TEST_F(PullTest, LockedItTracksTheSpotWithoutAMarkerOrAPull) {
    pull.Unlocked = false;
    BasicEnemy* e = still({-1, 0});
    player->transform().setPosition(engine::Vec3(3, 0, 0));
    player->JumpStart({3.1f, 0});
    player->hitFlag = true;
    dashToEnd();
    EXPECT_EQ(pull.trackerSpot(), Vec2(3, 0));
    EXPECT_EQ(pull.trackerMarker(), nullptr);
    // Back onto the spot with an enemy right behind: no pull while locked.
    player->transform().setPosition(engine::Vec3(0, 0, 0));
    player->JumpStart({3, 0});
    EXPECT_EQ(velocityOf(e), Vec2(0, 0));
}

// The first jump of a fresh asset can pull: the spot starts at the origin.
TEST_F(PullTest, OnlyEnemiesBehindTheFigureInsideHalfTheRangeAndTheConeArePulled) {
    const float r = 0.5f * Player::JumpDistance;  // 2.105
    player->transform().setPosition(engine::Vec3(2, 0, 0));
    struct Case {
        Vec2 at;
        bool pulled;
    } cases[] = {
        {{3, 0}, true},              // straight behind
        {{3, 0.95f}, true},          // 43.5 degrees off
        {{3, 1.1f}, false},          // 47.7 degrees off
        {{2 + r - 0.05f, 0}, true},  // inside the radius
        {{2 + r + 0.3f, 0}, false},  // beyond it, collider and all
        {{1, 0}, false},             // ahead, on the way to the target
        {{2, 1.5f}, false},          // beside
    };
    std::vector<BasicEnemy*> enemies;
    for (const Case& c : cases) enemies.push_back(still(c.at));
    frame();
    player->JumpStart({0.1f, 0});  // within 0.2 of the spot at the origin
    for (size_t i = 0; i < enemies.size(); ++i) {
        const Case& c = cases[i];
        Vec2 v = velocityOf(enemies[i]);
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        if (!c.pulled) {
            EXPECT_EQ(v, Vec2(0, 0));
            continue;
        }
        Vec2 want = (Vec2(0.1f, 0) - c.at).normalized() * 10;
        EXPECT_NEAR(v.x, want.x, 1e-4);
        EXPECT_NEAR(v.y, want.y, 1e-4);
    }
}

TEST_F(PullTest, ATargetAwayFromTheSpotPullsNothing) {
    BasicEnemy* e = still({3, 0});
    player->transform().setPosition(engine::Vec3(2, 0, 0));
    frame();
    player->JumpStart({0.15f, 0.15f});  // 0.212 from the spot
    EXPECT_EQ(velocityOf(e), Vec2(0, 0));
}

// A homing enemy would turn back toward the figure on its next update; the pull holds it on its
// course for the rest of the dash, and its homing takes over once the figure stands.
TEST_F(PullTest, APulledEnemyKeepsItsCourseUntilTheDashEnds) {
    BasicEnemy* e = makeEnemy({3, 0}, 1, 0.2f);
    e->IsMove = true;
    e->idleSpeed = 1;
    e->moveBorder = 20;
    player->transform().setPosition(engine::Vec3(2, 0, 0));
    frame();
    const float x0 = e->transform().position().x;
    player->JumpStart({0, 0});
    player->hitFlag = true;
    frames(5);
    ASSERT_TRUE(player->jumping);
    EXPECT_NEAR(velocityOf(e).x, -10, 1e-3);
    EXPECT_LT(e->transform().position().x, x0 - 0.5f) << "moved at the pull's speed, not at its homing speed";
    dashToEnd();
    frames(2);
    EXPECT_LT(velocityOf(e).length(), 1.01f) << "homing again";
}

TEST_F(PullTest, AChainReAimBackToTheDashesStartPulls) {
    ChainDash chain;
    chain.Unlocked = true;
    player->ChainDashUpgrade.ptr = &chain;
    // A first jump from far away leaves the spot somewhere else.
    player->transform().setPosition(engine::Vec3(-5, -5, 0));
    player->JumpStart({-3, -3});
    player->hitFlag = true;
    dashToEnd();
    player->transform().setPosition(engine::Vec3(0, 0, 0));

    player->JumpStart({4, 0});
    frames(4);
    const Vec2 mid = position();
    ASSERT_GT(mid.x, 0.5f);
    BasicEnemy* e = still(mid + Vec2(1.5f, 0));
    frame();
    const Vec2 turn = position();
    player->hitFlag = true;  // the dash has hit something
    player->JumpStart({0, 0});
    EXPECT_EQ(pull.trackerSpot(), Vec2(0, 0)) << "the interrupted dash's start";
    EXPECT_EQ(pull.jumpOrigin(), turn) << "the origin for the next jump";
    EXPECT_LT(velocityOf(e).x, -9.9f);
}

// The game scene hooks the tracker through a component on the hub's object.
TEST_F(PullTest, TheHookPutsTheTrackerInTheHubsJumpEndList) {
    Pull other;
    other.Unlocked = false;
    world->beginBatch();
    engine::GameObject* o = make("Hub 2");
    Observer* second = o->addComponent<Observer>();
    o->addComponent<JumpTrackerHook>()->Upgrade.ptr = &other;
    world->endBatch();
    ASSERT_EQ(Observer::GetObserver, second);
    other.Execute(*world);  // records the figure's position
    player->transform().setPosition(engine::Vec3(1, 1, 0));
    other.Execute(*world);
    second->Notify(Notifications::JumpEnd);
    EXPECT_EQ(other.trackerSpot(), Vec2(1, 1));
}

}  // namespace
