// The star upgrades in play: where the pioneer and the sacrifice star are made and where they are
// refused, the boss override, the territories they claim, the stars' look and travel button as they
// are born, and the swelling halo of every star.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset_library.h"
#include "engine/core/context.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/game_setup.h"
#include "game/upgrades/fast_travel.h"
#include "game/upgrades/pioneer_star.h"
#include "game/upgrades/sacrifice_star.h"
#include "game/upgrades/star.h"
#include "game/upgrades/territory.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using nlohmann::json;

namespace {

// Both messages are looked up as parts of the captured log lines, so a prefix added by the logger
// does no harm, but a change of wording in the upgrades must be repeated here.
const char* kPioneerMessage =
    "Something is wrong with the pioneer star prefab. Cannot get its area of effect radius.";
const char* kSacrificeMessage =
    "Something is wrong with the sacrifice star prefab. Cannot get its area of effect radius.";
// One star made moves all five of these forward by one step, so the tests expect the same count
// for each id.
const char* kStarAchievements[] = {"achievement_32", "achievement_33", "achievement_34", "achievement_35",
                                   "achievement_36"};

// A star template as the game ships them, cut down: the body, a territory child, and a label canvas
// holding the name and the travel button.
json starTemplate(const std::string& name, float territory) {
    // The canvas and the button sit below the star's root, so code that looks for them has to
    // search the children.
    json label = {
        {"name", "Label"},
        {"components", json::array({{{"type", "Canvas"}}})},
        {"children",
         json::array({{{"name", "Name"}, {"components", json::array({{{"type", "Text"}}})}},
                      {{"name", "Travel"},
                       {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}}})}};
    // The layer is what marks this circle as the territory. The body's own circle of radius 0.5
    // lies on another layer and must not be mistaken for it.
    json area = {{"name", "Territory"},
                 {"layer", "Territory Colliders"},
                 {"components", json::array({{{"type", "CircleCollider"}, {"radius", territory}}})}};
    return {{"name", name},
            {"tag", "Star"},
            {"layer", "Stars"},
            {"components", json::array({{{"type", "SpriteRenderer"}, {"sprite", "lit"}},
                                        {{"type", "CircleCollider"}, {"radius", 0.5}}})},
            {"children", json::array({area, label})}};
}

// Pioneer and sacrifice are plain members run by hand through Execute, against a world with a real
// player and GameManager. Several tests run them without setting Unlocked and so rely on both
// being owned by default.
class StarUpgradeTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        // State 1 is ordinary play and 2 a boss fight; the locked sprites below are expected on
        // stars born in state 2.
        gm->gameState = 1;
        gm->SmallStarLockedSprite = {"small-locked"};
        gm->LargeStarLockedSprite = {"large-locked"};
        gm->LargeStarPrefab = {"LargeStar"};
        addTemplate("PioneerStarSmall", starTemplate("PioneerStarSmall", 2));
        addTemplate("LargeStar", starTemplate("LargeStar", 4));
        // A star with a body circle but no territory layer, for the tests of a template whose
        // radius can't be found.
        addTemplate(
            "Bare",
            {{"name", "Bare"}, {"tag", "Star"}, {"components", json::array({{{"type", "CircleCollider"}}})}});
        pioneer.PioneerStarPrefab = {"PioneerStarSmall"};
        sacrifice.StarPrefab = {"LargeStar"};
        // A marked enemy's death reaches the pioneer star through the player, so without this link
        // no star would come of it. The link to the travel upgrade below decides in the same way
        // whether a star shows its button.
        player->PioneerStarUpgrade.ptr = &pioneer;
        player->HyperspaceUpgrade.ptr = &travel;
        travel.Unlocked = false;
    }
    // Places a bare territory circle without the Star tag, so it can block a new star and yet is
    // not counted by stars().
    engine::GameObject* makeTerritory(Vec2 at, float radius) {
        engine::GameObject* o = make("Territory");
        o->setLayer(engine::Layers::add(Territory::LayerName));
        o->transform().setPosition(engine::Vec3(at));
        o->addComponent<engine::Collider>()->setRadius(radius);
        return o;
    }
    std::vector<engine::GameObject*> stars() const { return world->findAllWithTag("Star"); }
    // Inactive children are searched too, because the button is hidden in many cases and would
    // otherwise not be found. The star must have a button, since the result is dereferenced
    // without a check.
    static engine::GameObject* travelButton(engine::GameObject* star) {
        return &star->getComponentInChildren<engine::Button>(true)->gameObject();
    }
    static const std::string& spriteOf(engine::GameObject* star) {
        return star->getComponent<engine::SpriteRenderer>()->sprite.path;
    }
    void standAt(Vec2 p) { player->transform().setPosition(engine::Vec3(p)); }
    // An achievement the service does not know reads as 0 steps, the same as one that was never
    // moved forward.
    int64_t steps(const std::string& id) {
        const auto* a = services.achievement(id);
        return a ? a->steps : 0;
    }

    GameManager* gm = nullptr;
    PioneerStar pioneer;
    SacrificeStar sacrifice;
    FastTravel travel;
};

// ---------------------------------------------------------------------------------------------
// Territories

TEST_F(StarUpgradeTest, TheTerritoryRadiusIsTheOwnRadiusOfTheFirstTerritoryCircleInTheTree) {
    auto object = [](const char* layer, json components, json children = json::array()) {
        json o = {{"name", "O"}, {"components", std::move(components)}, {"children", std::move(children)}};
        // With a null layer the key is left out altogether, as in scene data that names no layer.
        if (layer) o["layer"] = layer;
        return o;
    };
    // Leaving the radius out is different from giving -1: the first falls back to the collider's
    // default of 0.5, the second counts as no radius at all.
    auto circle = [](std::optional<float> r) {
        json c = {{"type", "CircleCollider"}};
        if (r) c["radius"] = *r;
        return c;
    };
    const char* T = "Territory Colliders";
    struct Case {
        const char* what;
        json tpl;
        std::optional<float> radius;
    } cases[] = {
        {"on the root", object(T, json::array({circle(3)})), 3},
        {"a body circle on the root is passed over",
         object(nullptr, json::array({circle(9)}), json::array({object(T, json::array({circle(2)}))})), 2},
        {"depth first: a grandchild before a later child",
         object(nullptr, json::array(),
                json::array({object(nullptr, json::array(), json::array({object(T, json::array({circle(1.5f)}))})),
                             object(T, json::array({circle(7)}))})),
         1.5f},
        {"a scaled child keeps its own radius",
         [&] {
             json child = object(T, json::array({circle(2.5f)}));
             // Were the scale applied, the answer would be 4 x 2.5 = 10 instead of 2.5.
             child["scale"] = 4;
             return object(nullptr, json::array(), json::array({child}));
         }(),
         2.5f},
        {"no radius given: the collider's default", object(T, json::array({circle(std::nullopt)})), 0.5f},
        {"radius -1 is unset", object(T, json::array({circle(-1)})), std::nullopt},
        {"a territory layer without a circle", object(T, json::array({{{"type", "SpriteRenderer"}}})),
         std::nullopt},
        {"circles on other layers only", object("Stars", json::array({circle(3)})), std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a template name of its own, so that no lookup can find the data of an
        // earlier case.
        const std::string name = "T" + std::to_string(n++);
        addTemplate(name, c.tpl);
        EXPECT_EQ(Territory::RadiusOf(*world, {name}), c.radius) << c.what;
    }
    // An unknown template and an empty reference both give an empty result, so callers have a
    // single failure to handle.
    EXPECT_EQ(Territory::RadiusOf(*world, {"NoSuchTemplate"}), std::nullopt);
    EXPECT_EQ(Territory::RadiusOf(*world, {}), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Pioneer star

TEST_F(StarUpgradeTest, APioneerStarIsBornWhereTheFigureStandsAndGrowsIn) {
    pioneer.Unlocked = false;
    pioneer.Execute(*world);
    EXPECT_TRUE(stars().empty()) << "not owned, no override";

    pioneer.Unlocked = true;
    pioneer.GrowthTime = 0.5f;
    standAt({3, -2});
    pioneer.Execute(*world);
    ASSERT_EQ(stars().size(), 1u);
    engine::GameObject* star = stars()[0];
    // The name is searched rather than compared, which leaves room for anything added to it when
    // the template is instantiated.
    EXPECT_NE(star->name().find("PioneerStarSmall"), std::string::npos);
    EXPECT_EQ(star->transform().position().xy(), (Vec2{3, -2}));
    EXPECT_EQ(star->layer(), engine::Layers::index("Stars"));
    EXPECT_EQ(spriteOf(star), "lit");
    EXPECT_FALSE(travelButton(star)->activeSelf()) << "no fast travel owned";
    EXPECT_LT(star->transform().localScale().x, 0.05f) << "it starts from nothing";
    // At 60 frames a second, ten frames are a sixth of a second, about a third of the growth time
    // of 0.5, so an even growth stands near 0.33.
    frames(10);
    const float partway = star->transform().localScale().x;
    EXPECT_GT(partway, 0.2f);
    EXPECT_LT(partway, 0.5f);
    // Forty frames in all are about 0.67 seconds, past the growth time. The scale must then be
    // exactly 1, with no remainder left from the last step.
    frames(30);
    EXPECT_EQ(star->transform().localScale(), (engine::Vec3{1, 1, 1}));

    // The figure stands inside that star's territory now: no second star there.
    standAt({4, -2});
    pioneer.Execute(*world);
    EXPECT_EQ(stars().size(), 1u);
}

// Two circles overlap when their centres are closer than the sum of the radii, here 2 + 1 = 3. The
// cases at 2.9 and 3.1 lie just on either side of it; the first case has both centres on the same
// spot.
TEST_F(StarUpgradeTest, APioneerStarIsRefusedWhereAnyTerritoryLiesWithinItsRadius) {
    // The new territory has radius 2; the one already there has radius 1 and its centre on the x axis.
    struct Case {
        float x;
        bool made;
    } cases[] = {{0, false}, {2.9f, false}, {3.1f, true}, {10, true}};
    for (const Case& c : cases) {
        engine::GameObject* other = makeTerritory({c.x, 0}, 1);
        engine::LogCapture log;
        pioneer.Execute(*world);
        EXPECT_EQ(stars().size(), c.made ? 1u : 0u) << "territory at " << c.x;
        EXPECT_TRUE(log.lines.empty()) << "a refusal is silent";
        // Destroyed objects are removed at the flush, so both the stars and the blocking territory
        // have to be flushed before the next case. Otherwise they would be counted or would refuse
        // its star.
        for (engine::GameObject* s : stars()) world->destroy(s);
        world->destroy(other);
        world->flushDestroyed();
    }
}

TEST_F(StarUpgradeTest, TheBossOverrideMakesOneStarWithoutTheUpgradeAndIsSpentEvenWhenRefused) {
    pioneer.Unlocked = false;
    // The override is a static flag, shared by every PioneerStar and by later tests, so it has to
    // be spent again before this test ends.
    PioneerStar::BossOverride = true;
    pioneer.Execute(*world);
    EXPECT_EQ(stars().size(), 1u);
    EXPECT_FALSE(PioneerStar::BossOverride);
    // This spot is far outside the first star's territory, so a missing star here can be put down
    // to the lock and not to a lack of room.
    standAt({20, 0});
    pioneer.Execute(*world);
    EXPECT_EQ(stars().size(), 1u) << "the override was good for one star";

    PioneerStar::BossOverride = true;
    standAt({0.5f, 0});  // inside the first star's territory
    pioneer.Execute(*world);
    EXPECT_EQ(stars().size(), 1u);
    EXPECT_FALSE(PioneerStar::BossOverride) << "a refused star still spends the override";
}

// For an owner both the upgrade and the override allow a star, and still just one may appear.
TEST_F(StarUpgradeTest, SlayingABossLeavesOneSmallStarWhetherOrNotThePioneerStarIsOwned) {
    gm->SmallStarPrefab = {"PioneerStarSmall"};
    gm->SmallStarSprite = {"lit"};
    for (bool owned : {false, true}) {
        pioneer.Unlocked = owned;
        // The fight is set up again for each round, since slaying the boss ends it. A star born
        // while the state is still 2 would get the locked sprite, which the check for "lit" would
        // catch.
        gm->gameState = 2;
        gm->SlayBoss();
        std::vector<engine::GameObject*> made = stars();
        ASSERT_EQ(made.size(), 1u) << "owned " << owned;
        EXPECT_EQ(spriteOf(made[0]), "lit") << "made after the fight, with the normal look";
        EXPECT_FALSE(PioneerStar::BossOverride);
        world->destroy(made[0]);
        world->flushDestroyed();
    }
}

// The mark on the enemy decides. The star's place comes from the figure, which stands two units
// below the enemy here, so a star at the place of death would fail the check.
TEST_F(StarUpgradeTest, AMarkedEnemysDeathMakesTheStarAndAnUnmarkedOneDoesNot) {
    standAt({-1, 1});
    BasicEnemy* plain = makeEnemy({-1, 3}, 2);
    pioneer.EnemyControl(*plain);
    // The damage equals the full health, so the enemy dies at once: 2 - 2 = 0.
    plain->IncrementHealth(-2);
    EXPECT_TRUE(stars().empty());

    BasicEnemy* marked = makeEnemy({-1, 3}, 2);
    marked->PioneerMarked = true;
    marked->IncrementHealth(-2);
    ASSERT_EQ(stars().size(), 1u);
    EXPECT_EQ(stars()[0]->transform().position().xy(), (Vec2{-1, 1})) << "where the figure stands";

    // Thirty units away, the first star's territory can't refuse the second one.
    standAt({30, 0});
    BasicEnemy* another = makeEnemy({30, 3}, 6);
    another->PioneerMarked = true;
    // This enemy still has all of its 6 health: EnemyControl looks at the mark alone and leaves it
    // to the caller to call at the moment of death.
    pioneer.EnemyControl(*another);
    EXPECT_EQ(stars().size(), 2u);
}

TEST_F(StarUpgradeTest, ATemplateWithoutATerritoryLogsEveryTimeAndMakesNoStar) {
    pioneer.PioneerStarPrefab = {"Bare"};
    sacrifice.StarPrefab = {"Bare"};
    // The score is well above the requirement of 1000, so the sacrifice star gets as far as
    // looking up its radius instead of stopping silently at the score.
    gm->sessionScore = 5000;
    engine::LogCapture log;
    // Two rounds show that the message is repeated with each attempt and not held back after the
    // first.
    for (int i = 0; i < 2; ++i) {
        pioneer.Execute(*world);
        sacrifice.Execute(*world);
    }
    EXPECT_TRUE(stars().empty());
    auto times = [&](const char* m) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [m](const std::string& l) { return l.find(m) != std::string::npos; });
    };
    EXPECT_EQ(times(kPioneerMessage), 2);
    EXPECT_EQ(times(kSacrificeMessage), 2);
}

// ---------------------------------------------------------------------------------------------
// Both: the star's look, its travel button and the achievements

TEST_F(StarUpgradeTest, ABornStarIsLockedInABossFightAndShowsItsTravelButtonOnlyWhenItCanBeUsed) {
    struct Case {
        bool travelOwned;
        int state;
        const char* small;
        const char* large;
        bool button;
    } cases[] = {
        {false, 1, "lit", "lit", false},
        {true, 1, "lit", "lit", true},
        {true, 2, "small-locked", "large-locked", false},
        {false, 2, "small-locked", "large-locked", false},
    };
    // This is exactly the score the sacrifice star asks for, so it is made in each case.
    gm->sessionScore = 1000;
    for (const Case& c : cases) {
        travel.Unlocked = c.travelOwned;
        gm->gameState = c.state;
        standAt({0, 0});
        pioneer.Execute(*world);
        // The two stars stand 40 units apart with territories of radius 2 and 4, so neither can
        // refuse or shift the other.
        standAt({40, 0});
        sacrifice.Execute(*world);
        std::vector<engine::GameObject*> made = stars();
        ASSERT_EQ(made.size(), 2u);
        SCOPED_TRACE(std::string("travel ") + (c.travelOwned ? "owned" : "not owned") + ", state " +
                     std::to_string(c.state));
        // The checks rely on the tag search giving the stars in the order they were made: the
        // pioneer star first, then the large one.
        EXPECT_EQ(spriteOf(made[0]), c.small);
        EXPECT_EQ(spriteOf(made[1]), c.large);
        for (engine::GameObject* s : made) {
            EXPECT_EQ(travelButton(s)->activeSelf(), c.button);
            world->destroy(s);
        }
        world->flushDestroyed();
    }
}

TEST_F(StarUpgradeTest, EveryStarMadeStepsTheFiveStarAchievementsInAReleaseBuildOnly) {
    pioneer.Execute(*world);
    for (const char* id : kStarAchievements) EXPECT_EQ(steps(id), 0) << "development build";

    // From here on the steps count. The star made before this call stays without a step even
    // though it is still in the world.
    signedInRelease();
    standAt({20, 0});
    pioneer.Execute(*world);
    standAt({20.5f, 0});
    pioneer.Execute(*world);  // refused: no step
    gm->sessionScore = 1000;
    standAt({60, 0});
    sacrifice.Execute(*world);
    EXPECT_EQ(stars().size(), 3u);
    // Three stars exist, but just two were made in the release build: the pioneer star at 20 and
    // the sacrifice star at 60.
    for (const char* id : kStarAchievements) EXPECT_EQ(steps(id), 2) << id;
}

// ---------------------------------------------------------------------------------------------
// Sacrifice star

TEST_F(StarUpgradeTest, TheSacrificeStarNeedsTheUpgradeAndTheRunScore) {
    struct Case {
        bool owned;
        float score;
        bool made;
    } cases[] = {{true, 999.9f, false}, {true, 1000, true}, {true, 25000, true}, {false, 25000, false}};
    for (const Case& c : cases) {
        sacrifice.Unlocked = c.owned;
        gm->sessionScore = c.score;
        sacrifice.Execute(*world);
        EXPECT_EQ(stars().size(), c.made ? 1u : 0u) << "owned " << c.owned << ", score " << c.score;
        for (engine::GameObject* s : stars()) world->destroy(s);
        world->flushDestroyed();
    }
}

// Unlike the pioneer star, this one moves aside when a territory is in the way. Touching circles
// have their centres 3 + 4 = 7 apart, so the star goes 7 units from (10, 0) along the line towards
// the figure: (12, 0) gives (17, 0), and (10, -5) gives (10, -7). On the very centre there is no
// such line, and the x direction is used.
TEST_F(StarUpgradeTest, InsideATerritoryTheSacrificeStarGoesJustBesideItOnTheFiguresSide) {
    gm->sessionScore = 1000;
    // An existing territory of radius 3 around (10, 0); the new one has radius 4.
    makeTerritory({10, 0}, 3);
    struct Case {
        Vec2 figure;
        Vec2 star;
    } cases[] = {
        {{30, 0}, {30, 0}},    // far from it: where the figure stands
        {{12, 0}, {17, 0}},    // inside: touching it on the figure's side
        {{10, -5}, {10, -7}},  // near it, outside: still pushed out to touch it
        {{10, 0}, {17, 0}},    // on its very centre: still a real spot beside it
    };
    for (const Case& c : cases) {
        standAt(c.figure);
        engine::LogCapture log;
        sacrifice.Execute(*world);
        std::vector<engine::GameObject*> made = stars();
        ASSERT_EQ(made.size(), 1u) << "figure at " << c.figure.x << ", " << c.figure.y;
        const Vec2 at = made[0]->transform().position().xy();
        EXPECT_NEAR(at.x, c.star.x, 1e-4f);
        EXPECT_NEAR(at.y, c.star.y, 1e-4f);
        EXPECT_EQ(made[0]->transform().position().z, 0);
        EXPECT_TRUE(log.lines.empty());
        world->destroy(made[0]);
        world->flushDestroyed();
    }

    // The spot beside it overlaps another territory: no star, and nothing said.
    makeTerritory({20, 0}, 0.5f);
    standAt({12, 0});
    engine::LogCapture log;
    sacrifice.Execute(*world);
    EXPECT_TRUE(stars().empty());
    EXPECT_TRUE(log.lines.empty());
}

// ---------------------------------------------------------------------------------------------
// The halo's growth

TEST_F(StarUpgradeTest, AStarSwellsFromHalfToAlmostTwiceItsSizeOverItsTimeAndStops) {
    struct Case {
        float starLerp;
        float after;  // the scale left at the end
    } cases[] = {
        // 60 frames a second: the last blend made with t <= 1 is at t = 59/60 (or 60/60 when the
        // sum of the frame times lands just under 1).
        {1, 2},
        // A duration of nothing grows at once rather than dividing by zero.
        {0, 2},
        {-1, 2},
    };
    for (const Case& c : cases) {
        engine::GameObject* o = make("Halo");
        // The odd size set here shows that the star replaces the scale its object had instead of
        // multiplying it.
        o->transform().setLocalScale({3, 3, 3});
        Star* s = o->addComponent<Star>();
        s->starLerp = c.starLerp;
        frame();
        const engine::Vec3 first = o->transform().localScale();
        // With no positive duration the halo is full from the start, so there is no half size and
        // no steady growth to check.
        if (c.starLerp > 0) {
            EXPECT_EQ(first, (engine::Vec3{0.5f, 0.5f, 1})) << "starts at half size";
            float last = first.x;
            for (int i = 0; i < 30; ++i) {
                frame();
                EXPECT_GT(o->transform().localScale().x, last);
                last = o->transform().localScale().x;
            }
            // Thirty frames are half of the one second: 0.5 + 1.5 x 0.5 = 1.25.
            EXPECT_NEAR(last, 0.5f + 1.5f * 30 / 60.0f, 1e-3f) << "linear in game time";
        }
        // Two seconds are twice the longest duration, so a halo that went on growing would be well
        // past 2 by now.
        frames(120);
        const engine::Vec3 end = o->transform().localScale();
        EXPECT_TRUE(std::isfinite(end.x)) << c.starLerp;
        // One frame changes x by 1.5 / 60 = 0.025. The tolerance is just wider than that, so
        // ending one blend short at 1.975 is accepted.
        EXPECT_NEAR(end.x, c.after, 0.026f) << c.starLerp;
        EXPECT_LE(end.x, 2.0f);
        EXPECT_NEAR(end.z, c.after, 0.026f) << "z swells from 1 to 2";
        world->destroy(o);
        world->flushDestroyed();
    }
}

TEST_F(StarUpgradeTest, APausedStarDoesNotGrow) {
    engine::GameObject* o = make("Halo");
    o->addComponent<Star>()->starLerp = 1;
    frame();
    world->time().timeScale = 0;
    frame();
    // The size is taken after a frame that already ran with time stopped, so the comparison below
    // spans paused frames only.
    const float held = o->transform().localScale().x;
    frames(120);
    EXPECT_EQ(o->transform().localScale().x, held);
    EXPECT_LT(held, 0.6f);
    world->time().timeScale = 1;
    // A second and a half is more than the whole duration, so the halo finishes its growth after
    // the pause instead of staying small.
    frames(90);
    EXPECT_NEAR(o->transform().localScale().x, 2, 0.026f);
}

// ---------------------------------------------------------------------------------------------
// The shipped game

class ShippedStars : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // A fatal failure inside a helper returns from the helper alone. The wrapper makes it stop
        // this set-up too, before the assets are used.
        ASSERT_NO_FATAL_FAILURE(setupShippedGame());
        pioneer = world->context().assets().get<PioneerStar>("PioneerStar");
        sacrifice = world->context().assets().get<SacrificeStar>("SacrificeStar");
        ASSERT_NE(pioneer, nullptr);
        ASSERT_NE(sacrifice, nullptr);
        wasOwned = {pioneer->Unlocked, sacrifice->Unlocked};
    }
    // GoogleTest calls this even after a fatal failure in SetUp, so either pointer may still be
    // null.
    void TearDown() override {
        // The assets live as long as the application: leave them as they were found.
        if (pioneer) pioneer->Unlocked = wasOwned.first;
        if (sacrifice) sacrifice->Unlocked = wasOwned.second;
        GameWorldTest::TearDown();
    }
    PioneerStar* pioneer = nullptr;
    SacrificeStar* sacrifice = nullptr;
    std::pair<bool, bool> wasOwned;
};

// Guards the link between the game's data and the code: each part checked here is one that code
// looks up by type, tag or layer, so a template edited without it would fail in play and not when
// it is loaded.
TEST_F(ShippedStars, EachStarTemplateCarriesWhatPlayNeeds) {
    for (const char* name : {"LargeStar", "PioneerStarSmall"}) {
        SCOPED_TRACE(name);
        const std::optional<float> r = Territory::RadiusOf(*world, {name});
        ASSERT_TRUE(r.has_value());
        EXPECT_GT(*r, 1.0f) << "wider than the star itself";
        engine::GameObject* star = world->instantiate({name}, {0, 0, 0});
        ASSERT_NE(star, nullptr);
        EXPECT_TRUE(star->compareTag("Star"));
        EXPECT_EQ(star->layer(), engine::Layers::index("Stars"));
        EXPECT_NE(star->getComponent<engine::SpriteRenderer>(), nullptr);
        auto* canvas = star->getComponentInChildren<engine::Canvas>(true);
        ASSERT_NE(canvas, nullptr);
        EXPECT_NE(canvas->gameObject().getComponentInChildren<engine::Button>(true), nullptr);
        EXPECT_NE(star->getComponentInChildren<engine::Text>(true), nullptr);
        // Star writes the scale of its own object. On the root it would overwrite the growth at
        // birth and stretch the territory circle along with it, so it has to sit on a child.
        Star* grow = star->getComponentInChildren<Star>(true);
        ASSERT_NE(grow, nullptr);
        EXPECT_GT(grow->starLerp, 0);
        EXPECT_NE(&grow->gameObject(), star) << "the halo swells, not the star's body and territory";
        // The two sides must agree: an instance carries "PioneerStarSmall" in its name exactly
        // when it was made from that template, which keeps small and large stars apart by name.
        EXPECT_EQ(std::string(name).find("PioneerStarSmall") != std::string::npos,
                  star->name().find("PioneerStarSmall") != std::string::npos);
    }
    // Territories make no contacts: a crowd inside one costs nothing.
    const int territory = engine::Layers::index(Territory::LayerName);
    // The loop covers every layer, the territory layer itself included, so overlapping territories
    // make no contacts with each other either.
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        EXPECT_FALSE(world->physics().layersCollide(territory, layer)) << layer;
    EXPECT_EQ(pioneer->PioneerStarPrefab.name, "PioneerStarSmall");
    EXPECT_EQ(sacrifice->StarPrefab.name, "LargeStar");
}

// Follows the whole path from the last lost health to the end of the run, the sacrifice star and
// its entry on the starchart, with nothing called on the upgrade directly.
TEST_F(ShippedStars, AScoringRunThatEndsLeavesALargeStarOnTheStarchartWhereTheFigureFell) {
    world->scenes().loadScene(1);
    // The frame lets the new scene come up before the static GameManager and Player pointers are
    // read.
    frame();
    GameManager* gm = GameManager::GetGameManager;
    Player* player = Player::GetPlayer;
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(player, nullptr);
    // Entries from elsewhere are dropped, so that the single one found below must come from this
    // run.
    gm->StarchartData.clear();
    sacrifice->Unlocked = true;
    // Taking the requirement from the asset puts the score exactly on the limit, whatever value
    // the game is set to.
    gm->sessionScore = static_cast<float>(sacrifice->ScoreRequirement);
    player->transform().setPosition({7, -3, 0});
    // Losing all remaining health at once ends the run, and the sacrifice star is made within this
    // same call.
    player->LoseHealth(player->health);
    ASSERT_EQ(gm->gameState, 0);
    ASSERT_EQ(gm->StarchartData.size(), 1u);
    EXPECT_EQ(gm->StarchartData[0].ObjectType, StarchartObject::LargeStar);
    EXPECT_FLOAT_EQ(gm->StarchartData[0].x, 7);
    EXPECT_FLOAT_EQ(gm->StarchartData[0].y, -3);
    // It grows during the death screen, though the figure is gone.
    engine::Ref<engine::GameObject> star = world->findWithTag("Star");
    ASSERT_TRUE(star);
    // The star must both survive this second and keep growing through it; a growth tied to the
    // player or stopped with the run would leave it near zero.
    frames(60);
    ASSERT_TRUE(star);
    const float partway = star->transform().localScale().x;
    EXPECT_GT(partway, 0.2f);
    EXPECT_LT(partway, 0.5f);
}

// Checks that the game's own scene links the player to the pioneer star asset. The enemy dies at
// (2, 2), and the star must appear at the figure's place, (1, 0).
TEST_F(ShippedStars, AMarkedEnemyKilledInTheGameLeavesASmallStar) {
    world->scenes().loadScene(1);
    frame();
    Player* player = Player::GetPlayer;
    ASSERT_NE(player, nullptr);
    // This must be the very asset that is unlocked on the next line; with another instance behind
    // the player, unlocking it would have no effect on the kill.
    ASSERT_EQ(player->PioneerStarUpgrade.get(), pioneer);
    pioneer->Unlocked = true;
    engine::GameObject* o = world->createObject("Marked");
    o->transform().setPosition({2, 2, 0});
    o->addComponent<engine::Collider>();
    BasicEnemy* e = o->addComponent<BasicEnemy>();
    e->health = 3;
    e->PioneerMarked = true;
    player->transform().setPosition({1, 0, 0});
    e->IncrementHealth(-3);
    std::vector<engine::GameObject*> made = world->findAllWithTag("Star");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0]->name().find("PioneerStarSmall"), std::string::npos);
    EXPECT_EQ(made[0]->transform().position().xy(), (Vec2{1, 0}));
}

}  // namespace
