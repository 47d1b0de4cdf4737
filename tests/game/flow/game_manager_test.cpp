// The game manager's life across scenes, the start and end of a run and the game-over sequence.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/audio/mixers.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/filler.h"
#include "game/enemies/stalker.h"
#include "game/flow/analytics_manager.h"
#include "game/flow/extensions.h"
#include "game/flow/game_manager.h"
#include "game/persistence/save_manager.h"
#include "game/player/player.h"
#include "game/support/game_world.h"
#include "game/upgrades/fast_travel.h"

using namespace dashlight;
using engine::Vec2;
using nlohmann::json;

namespace {

// Drives the game manager in two kinds of world. The scene tests load JSON scenes, some holding
// managerObject, and follow which manager is left; the run tests build a manager, a figure and a
// death effect by hand with buildRunWorld, call gameStart, set the fields they care about, call
// gameOver and read the outcome. The order matters because gameStart clears the run's counters.
// The game-over tests go on from there, stepping frames in real time until the upgrade scene is
// active, with the advertising service set to give a chosen answer.
json managerObject(int score = 0) {
    return {{"name", "GameManager"},
            {"tag", "GameController"},
            {"components",
             json::array({{{"type", "GameManager"}, {"score", score}, {"musicBox", "GameManager/Music"}}})},
            {"children", json::array({{{"name", "Music"}}})}};
}

// Both pointers stay null until buildRunWorld runs; the tests that load scenes use
// GameManager::GetGameManager instead. The objects belong to the world, so destroying them leaves
// the pointers dangling until the next build.
class GameManagerTest : public dashlight::testing::GameWorldTest {
  protected:
    GameManager* gm = nullptr;
    Player* player = nullptr;

    // The manager, a figure and a death effect, as the game scene has them.
    void buildRunWorld() {
        // May be called again in one test, but the earlier manager has to be destroyed first, or
        // the new one counts as a later copy and removes itself.
        gm = make("GameManager")->addComponent<GameManager>();
        engine::GameObject* p = make("Player");
        p->addComponent<engine::Rigidbody>();
        p->addComponent<engine::Collider>()->setRadius(0.25f);
        player = p->addComponent<Player>();
        make("PlayerDeath");
        // The large star carries a Text child for its name, the small one none.
        addTemplate(
            "LargeStar",
            {{"name", "LargeStar"},
             {"tag", "Star"},
             {"children",
              json::array({{{"name", "Label"}, {"components", json::array({{{"type", "Text"}}})}}})}});
        addTemplate("PioneerStarSmall", {{"name", "PioneerStarSmall"}, {"tag", "Star"}});
        gm->LargeStarPrefab = {"LargeStar"};
        gm->SmallStarPrefab = {"PioneerStarSmall"};
    }
    Vec2 playerAt() const { return player->transform().position().xy(); }
};

// ---------------------------------------------------------------------------------------------
// Across scenes

TEST_F(GameManagerTest, FirstInstanceSurvivesLoadsAndLaterCopiesDestroyThemselves) {
    // The two copies differ in score, so a later one taking over would show up as 0 or 999 in
    // place of 42.
    addScene(0, "MainMenu", json::array({managerObject(0)}));
    addScene(1, "Game", json::array({managerObject(999)}));
    world->scenes().loadScene(0);
    frame();
    GameManager* first = GameManager::GetGameManager;
    ASSERT_NE(first, nullptr);
    first->score = 42;

    // Both scenes hold a manager of their own, so each load brings one more; the second frame
    // leaves time for the copy to go.
    for (int scene : {1, 0, 1}) {
        world->scenes().loadScene(scene);
        frames(2);
        EXPECT_EQ(GameManager::GetGameManager, first);
        EXPECT_EQ(world->findAll<GameManager>(true).size(), 1u) << "scene " << scene;
    }
    EXPECT_FLOAT_EQ(first->score, 42);
}

TEST_F(GameManagerTest, OnlyTheGameSceneStartsARunAndItSilencesTheMenuMusic) {
    // Only this scene holds a manager, so the one checked in the other two scenes has been carried
    // over.
    addScene(0, "MainMenu", json::array({managerObject()}));
    addScene(2, "UpgradeScene");
    addScene(1, "Game");
    world->scenes().loadScene(0);
    frame();
    GameManager* m = GameManager::GetGameManager;
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->musicBox);
    EXPECT_EQ(m->gameState, 0);
    EXPECT_TRUE(m->musicBox->activeSelf());

    world->scenes().loadScene(1);
    frame();
    EXPECT_EQ(m->gameState, 1);
    EXPECT_FALSE(m->musicBox->activeSelf());

    // The state goes back to 0 by hand, as after a finished run, to show that loading the upgrade
    // scene does not raise it again.
    m->gameState = 0;
    world->scenes().loadScene(2);
    frame();
    EXPECT_EQ(m->gameState, 0);
    EXPECT_TRUE(m->musicBox->activeSelf());
}

TEST_F(GameManagerTest, SignsInOnlyInAReleaseBuildAndAlwaysStartsAdvertising) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "release" : "development");
        LocalGameServices platform;
        platform.setDataFolder(&world->context().dataFolder());
        LocalAdvertising advertising;
        advertising.setConfig(&ServiceConfig::of(world->context()));
        advertising.setFlavour(&world->context().flavour());
        // The context is handed pointers to these locals, so the fixture's own services are put
        // back below before the locals go out of scope.
        world->context().set<GameServices>(&platform);
        world->context().set<Advertising>(&advertising);
        world->context().flavour().setRelease(release);
        engine::GameObject* o = make("GameManager");
        o->addComponent<GameManager>();
        frame();
        EXPECT_EQ(platform.configured(), release);
        EXPECT_EQ(platform.isSignedIn(), release);
        EXPECT_EQ(platform.popupPosition(), release ? PopupPosition::Top : PopupPosition::Bottom);
        advertising.pump(realTime());
        EXPECT_TRUE(advertising.initialized());
        world->destroy(o);
        world->flushDestroyed();
        world->context().set<GameServices>(&services);
        world->context().set<Advertising>(&ads);
    }
}

// ---------------------------------------------------------------------------------------------
// Run start

TEST_F(GameManagerTest, EmptyStarchartStartsAtTheOrigin) {
    buildRunWorld();
    // Away from the origin, so that staying put cannot pass.
    player->transform().setPosition(engine::Vec3{5, 5, 0});
    gm->gameStart();
    EXPECT_EQ(playerAt(), Vec2(0, 0));
    EXPECT_EQ(gm->gameState, 1);
}

TEST_F(GameManagerTest, SingleObjectStartsStraightBesideItWithinTheMargins) {
    buildRunWorld();
    int sides[4] = {};
    // The side is drawn at random. With equal chances, 60 runs miss some side about once in 8
    // million.
    for (int run = 0; run < 60; ++run) {
        gm->StarchartData = {{3, -2, false, StarchartObject::LargeStar, std::nullopt, std::nullopt}};
        gm->gameStart();
        Vec2 d = playerAt() - Vec2(3, -2);
        bool vertical = std::abs(d.x) < 1e-4f, horizontal = std::abs(d.y) < 1e-4f;
        // Exactly one axis may be level with the star: diagonal starts fail, and so does a start
        // on the star itself.
        ASSERT_TRUE(vertical != horizontal) << d.x << ", " << d.y;
        float dist = vertical ? std::abs(d.y) : std::abs(d.x);
        EXPECT_GE(dist, 6.0f);
        EXPECT_LE(dist, 8.0f);
        // Index 0 is above, 1 right, 2 below, 3 left.
        sides[vertical ? (d.y > 0 ? 0 : 2) : (d.x > 0 ? 1 : 3)]++;
    }
    for (int s : sides) EXPECT_GT(s, 0) << "every side comes up";
}

TEST_F(GameManagerTest, ManyObjectsStartOutsideTheirBox) {
    buildRunWorld();
    for (int run = 0; run < 40; ++run) {
        gm->StarchartData = {{-4, 1, false, StarchartObject::LargeStar, {}, {}},
                             {6, 9, false, StarchartObject::SmallStar, {}, {}},
                             {2, -3, false, StarchartObject::LargeStar, {}, {}}};
        gm->gameStart();
        Vec2 p = playerAt();
        // The objects span x -4 to 6 and y -3 to 9. The largest of the four distances past a side
        // is the distance outside: (0, -10) gives max(-4, -6, 7, -19) = 7. A start inside the box
        // gives a negative value.
        float outside = std::max({-4 - p.x, p.x - 6, -3 - p.y, p.y - 9});
        EXPECT_GE(outside, 6.0f) << p.x << ", " << p.y;
        EXPECT_LE(outside, 8.0f) << p.x << ", " << p.y;
    }
}

TEST_F(GameManagerTest, RebuildSkipsUnknownKindsNamesStarsAndHidesTravelWithoutTheUpgrade) {
    buildRunWorld();
    addTemplate("TravelStar",
                {{"name", "TravelStar"},
                 {"tag", "Star"},
                 {"children",
                  json::array({{{"name", "Canvas"},
                                {"components", json::array({{{"type", "Canvas"}}})},
                                {"children",
                                 json::array({{{"name", "Travel"},
                                               {"components", json::array({{{"type", "Image"}}})}}})}}})}});
    gm->LargeStarPrefab = {"TravelStar"};
    FastTravel travel;
    travel.Unlocked = false;
    // The upgrade is a local, so the pointer is cleared again at the end of the test, while the
    // local still exists.
    player->HyperspaceUpgrade.ptr = &travel;
    // The second entry has a kind the manager does not know. Counted into the box, it would
    // stretch it to (50, 50).
    gm->StarchartData = {{1, 1, false, StarchartObject::LargeStar, std::string("Vega"), {}},
                         {50, 50, false, static_cast<StarchartObject>(7), std::string("Odd"), {}}};
    engine::LogCapture log;
    gm->gameStart();
    // Destroyed objects linger until flushed and would spoil the star count.
    world->flushDestroyed();

    std::vector<engine::GameObject*> stars = world->findAllWithTag("Star");
    ASSERT_EQ(stars.size(), 1u) << "the unknown kind builds nothing";
    EXPECT_EQ(stars[0]->transform().position().xy(), Vec2(1, 1));
    engine::GameObject* button = stars[0]->transform().find("Canvas/Travel");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());
    EXPECT_TRUE(log.contains("Deactivate this button."));
    // The unknown entry did not widen the box: the start lies 6 to 8 from the one star.
    Vec2 d = playerAt() - Vec2(1, 1);
    EXPECT_LE(std::max(std::abs(d.x), std::abs(d.y)), 8.0f);
    EXPECT_EQ(gm->StarchartData.size(), 2u) << "an unknown entry is still kept for the save";

    // With the upgrade owned the button stays.
    travel.Unlocked = true;
    gm->StarchartData.resize(1);
    gm->gameStart();
    // A star of the first gameStart has its button hidden, so even if it were still there the
    // count of 1 can only come from the new one.
    int shown = 0;
    for (engine::GameObject* s : world->findAllWithTag("Star"))
        if (engine::GameObject* b = s->transform().find("Canvas/Travel"); b && b->activeSelf()) ++shown;
    EXPECT_EQ(shown, 1);
    player->HyperspaceUpgrade.ptr = nullptr;
}

TEST_F(GameManagerTest, RunStartResetsTheRunCountersAndHidesTheDeathEffect) {
    buildRunWorld();
    engine::GameObject* death = world->find("PlayerDeath");
    // Values as a finished run might leave them; each counter differs from its reset value, so a
    // missed reset shows.
    gm->sessionScore = 12;
    gm->midBossScore = 3;
    gm->spawnTimer = 0.4f;
    gm->playTime = 99;
    gm->playedOnce = true;
    gm->spawnFrequency = 0.9f;
    player->gameObject().setActive(false);
    engine::LogCapture log;
    gm->gameStart();
    EXPECT_FALSE(death->activeSelf());
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_EQ(gm->sessionScore, 0);
    EXPECT_EQ(gm->midBossScore, 0);
    EXPECT_EQ(gm->spawnTimer, 0);
    EXPECT_EQ(gm->playTime, 0);
    EXPECT_FALSE(gm->playedOnce);
    EXPECT_FLOAT_EQ(gm->spawnFrequency, 0.9f) << "the spawn rate carries over from the last run";
    EXPECT_EQ(gm->_activeAudioTrack, "Low Tension");
    EXPECT_TRUE(log.contains("gameStart ran successfully."));
}

TEST_F(GameManagerTest, RunStartFadesToLowTensionEvenWhenItAlreadyPlays) {
    buildRunWorld();
    engine::Mixer& music = world->context().mixers().get("Music");
    // In the second round the fade-out and the fade-in write the same parameter, so the order of
    // the two writes decides what is heard. It must end at 0 dB, not silent.
    for (const char* from : {"High Tension", "Low Tension"}) {
        SCOPED_TRACE(from);
        music.setVolume("High Tension",
                        std::string(from) == "High Tension" ? 0.0f : engine::Mixer::kMinusInfinity);
        music.setVolume("Low Tension",
                        std::string(from) == "Low Tension" ? 0.0f : engine::Mixer::kMinusInfinity);
        gm->_activeAudioTrack = from;
        gm->gameStart();
        frames(30);
        EXPECT_TRUE(Extensions::CrossfadeActive()) << "the 2-second fade runs on that same parameter";
        // A track that already played at full level dips as well, since its fade-in starts from
        // near silence.
        EXPECT_LT(music.volume("Low Tension"), -0.5f) << "mid-fade";
        runFor(2.2);
        EXPECT_FALSE(Extensions::CrossfadeActive());
        EXPECT_EQ(music.volume("Low Tension"), 0.0f);
        if (std::string(from) == "High Tension") {
            EXPECT_TRUE(std::isinf(music.volume("High Tension")));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Run end

TEST_F(GameManagerTest, PlayTimeAchievementsNeedAReleaseBuildAndASignedInUser) {
    // The rounds pin the edges: 10.0 s earns nothing and 10.5 s earns the first, so exactly 10 is
    // not enough; 601 s earns five in release and none in development.
    struct Case {
        float playTime;
        bool release;
        int unlocked;
    } cases[] = {
        {10.0f, true, 0}, {10.5f, true, 1}, {120.0f, true, 2}, {601.0f, true, 5}, {601.0f, false, 0}};
    for (const Case& c : cases) {
        buildRunWorld();
        if (c.release)
            signedInRelease();
        else
            world->context().flavour().setRelease(false);
        // The counts run on from round to round, so the difference is what this game over added.
        const int before = Social::counts(world->context()).achievementsUnlocked;
        gm->gameStart();
        // Set after gameStart, which puts playTime back to 0.
        gm->playTime = c.playTime;
        gm->gameOver();
        EXPECT_EQ(Social::counts(world->context()).achievementsUnlocked - before, c.unlocked)
            << c.playTime << " s";
        world->destroy(&gm->gameObject());
        world->destroy(&player->gameObject());
        world->flushDestroyed();
    }
}

TEST_F(GameManagerTest, HighScoreOnlyWhenBeatenAndReportedOnlyThen) {
    signedInRelease();
    buildRunWorld();
    gm->highScore = 50;
    gm->gameStart();
    // gameStart zeroes the session score but leaves the high score, so this one is set afterwards.
    gm->sessionScore = 50;
    gm->gameOver();
    EXPECT_EQ(gm->highScore, 50);
    EXPECT_EQ(Social::counts(world->context()).scoresReported, 0) << "an equal score is no new high score";

    gm->gameStart();
    gm->sessionScore = 73.9f;
    gm->gameOver();
    EXPECT_FLOAT_EQ(gm->highScore, 73.9f);
    EXPECT_EQ(Social::counts(world->context()).scoresReported, 1);
    // The manager keeps 73.9, while the leaderboard gets 73, not the rounded 74.
    EXPECT_EQ(services.leaderboard(Social::LeaderboardHighScore)->best, 73) << "truncated toward zero";
}

TEST_F(GameManagerTest, DeathInABossFightCostsAFifthOfTheLevelAndTheHeldBackScore) {
    buildRunWorld();
    gm->gameStart();
    gm->SkillPointTotal = 4;
    gm->score = 3000;
    gm->gameState = 2;
    gm->midBossScore = 250;
    // Taken before the death, as the goals belong to the level the figure has then. A span of 1000
    // would cost 200 and leave 2800; the held-back 250 is lost and must not turn up in the score.
    float span = gm->GetExperienceGoal(true) - gm->GetExperienceGoal(false);
    gm->gameOver();
    EXPECT_NEAR(gm->score, 3000 - 0.2f * span, 1e-2f);
    EXPECT_EQ(gm->gameState, 0);
    EXPECT_TRUE(gm->DoubleDownEnabled);

    // An ordinary death costs nothing.
    gm->gameStart();
    gm->score = 3000;
    gm->gameState = 1;
    gm->gameOver();
    EXPECT_FLOAT_EQ(gm->score, 3000);
}

TEST_F(GameManagerTest, RecordHoldsStalkersThenFullFillersThenStars) {
    buildRunWorld();
    gm->gameStart();
    auto enemy = [&](Vec2 at, int health) {
        engine::GameObject* o = make("Enemy");
        o->transform().setPosition(engine::Vec3{at.x, at.y, 0});
        o->addComponent<BasicEnemy>()->health = health;
        return o;
    };
    auto filler = [&](Vec2 at, int health) { enemy(at, health)->addComponent<Filler>(); };
    auto stalker = [&](Vec2 at, int health, bool matured) {
        enemy(at, health)->addComponent<Stalker>()->Matured = matured;
    };
    auto star = [&](const char* name, Vec2 at, const char* label) {
        engine::GameObject* o = make(name);
        o->setTag("Star");
        o->transform().setPosition(engine::Vec3{at.x, at.y, 0});
        // Without a label the star gets no Text child, and its record has no name.
        if (label) make("Name", o)->addComponent<engine::Text>()->text = label;
    };
    player->transform().setPosition(engine::Vec3{-3, 7, 0});
    // The objects are made in mixed order, so the record has to group them by kind. Each position
    // repeats its number, which makes it easy to see that 3, 6 and 8 are left out.
    star("PioneerStarSmall(Clone)", {1, 1}, nullptr);
    filler({2, 2}, 8);
    filler({3, 3}, 7);  // not at full strength
    star("SacrificeStar", {4, 4}, "Vega");
    stalker({5, 5}, 8, true);
    stalker({6, 6}, 8, false);  // full but never matured: only maturity counts
    stalker({7, 7}, 3, true);   // matured once, hurt since: still carried over
    enemy({8, 8}, 8);           // some other kind

    // No frame has run since the stalkers were made, so their health and maturity are still as
    // set; a frame could let them absorb one another or pounce.
    gm->gameOver();
    using SO = StarchartObject;
    std::vector<StarchartObjectData> expected = {
        {5, 5, false, SO::Stalker, std::string("Big Stalker"), std::nullopt},
        {7, 7, false, SO::Stalker, std::string("Big Stalker"), std::nullopt},
        {2, 2, false, SO::Filler, std::string("Big Filler"), std::nullopt},
        {1, 1, false, SO::SmallStar, std::nullopt, std::nullopt},
        {4, 4, false, SO::LargeStar, std::string("Vega"), std::nullopt},
    };
    EXPECT_EQ(gm->StarchartData, expected);
    EXPECT_TRUE(world->find("PlayerDeath")->activeSelf());
    EXPECT_FALSE(player->gameObject().activeSelf());
    EXPECT_EQ(world->find("PlayerDeath")->transform().position().xy(), playerAt()) << "where the figure died";
}

TEST_F(GameManagerTest, RebuiltDarkSectorEnemiesComeBackAtFullStrength) {
    buildRunWorld();
    // The template sets no health, so it is up to the rebuild to bring the filler to
    // bigEnemyHealth.
    addTemplate("BigFiller",
                {{"name", "BigFiller"}, {"components", json::array({{{"type", "BasicEnemy"}}})}});
    gm->BigFillerPrefab = {"BigFiller"};
    gm->StarchartData = {{10, 0, false, StarchartObject::Filler, std::string("Big Filler"), {}}};
    gm->gameStart();
    engine::GameObject* filler = world->find("BigFiller");
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->transform().position().xy(), Vec2(10, 0));
    EXPECT_EQ(filler->getComponent<BasicEnemy>()->health, BasicEnemy::bigEnemyHealth);
}

TEST_F(GameManagerTest, RebuiltDarkSectorEnemiesOpenTheirAreasAndStalkersComeBackMatured) {
    buildRunWorld();
    auto darkTemplate = [&](const char* name, const char* kind) {
        // The area is inactive in the template, so finding it open later shows that the rebuild
        // opened it.
        json area = {{"name", "DarkSectorArea"},
                     {"active", false},
                     {"components", json::array({{{"type", "CircleCollider"}, {"radius", 2}}})}};
        // Carried over from run to run, it stays wherever the figure goes.
        json enemy = {{"type", "BasicEnemy"}, {"enemyType", 1}, {"despawnsOnPlayerLeave", false}};
        json darkKind = {{"type", kind}, {"DarkSectorArea", "DarkSectorArea"}};
        addTemplate(name, {{"name", name},
                           {"components", json::array({enemy, darkKind})},
                           {"children", json::array({area})}});
    };
    darkTemplate("BigFiller", "Filler");
    darkTemplate("BigStalker", "Stalker");
    gm->BigFillerPrefab = {"BigFiller"};
    gm->StalkerPrefab = {"BigStalker"};
    // A young stalker growing when the run starts no longer counts as the growing one.
    engine::GameObject* young = make("Young");
    young->addComponent<BasicEnemy>();
    young->addComponent<Stalker>();
    // The frame lets the young stalker claim GrowingStalker before the run starts.
    frame();
    ASSERT_TRUE(Stalker::GrowingStalker);
    gm->StarchartData = {{10, 0, false, StarchartObject::Stalker, std::string("Big Stalker"), {}},
                         {0, 10, false, StarchartObject::Filler, std::string("Big Filler"), {}}};
    gm->gameStart();
    EXPECT_FALSE(Stalker::GrowingStalker);

    Stalker* stalker = nullptr;
    // The young one may still be in the world, so it is skipped by address.
    for (Stalker* s : world->findAll<Stalker>())
        if (&s->gameObject() != young) stalker = s;
    Filler* filler = world->findFirst<Filler>();
    ASSERT_NE(stalker, nullptr);
    ASSERT_NE(filler, nullptr);
    EXPECT_TRUE(stalker->Matured);
    for (DarkSectorEnemy* k : std::vector<DarkSectorEnemy*>{stalker, filler}) {
        EXPECT_EQ(k->gameObject().getComponent<BasicEnemy>()->health, 8);
        EXPECT_TRUE(k->DarkSectorArea->activeSelf()) << "open from the start";
    }
    engine::Ref<engine::GameObject> rebuilt = &stalker->gameObject();
    // A frame is when a young stalker would be absorbed or take the growing place; a matured one
    // does neither.
    frame();
    EXPECT_TRUE(rebuilt) << "a matured stalker is never absorbed";
    EXPECT_FALSE(Stalker::GrowingStalker);
}

// ---------------------------------------------------------------------------------------------
// The game-over sequence

class GameOverSequence : public GameManagerTest {
  protected:
    // The upgrade scene must be registered before a game over can load it. Ads load after 0.5 s,
    // well inside the 3-second death screen, so a quick answer must not cut it short.
    void SetUp() override {
        GameManagerTest::SetUp();
        addScene(2, "UpgradeScene");
        buildRunWorld();
        gm->gameStart();
        ads.setLoadDelay(0.5);
    }
    bool onUpgradeScreen() const { return world->scenes().activeSceneName() == "UpgradeScene"; }
    // Seconds of real time from the game over until the upgrade screen, or -1 within the limit.
    double timeToUpgradeScreen(double limit) {
        // Real time, because a time scale of 0 stops the game clock and the limit would never be
        // reached.
        double start = realTime();
        while (realTime() - start < limit) {
            frame();
            if (onUpgradeScreen()) return realTime() - start;
        }
        return -1;
    }
};

class GameOverWithAd : public GameOverSequence, public ::testing::WithParamInterface<AdOutcome> {};

TEST_P(GameOverWithAd, UpgradeScreenAfterThreeRealSeconds) {
    ads.setOutcome(GetParam());
    gm->gameOver();
    double t = timeToUpgradeScreen(20);
    EXPECT_GE(t, GameManager::gameOverTime);
    // The answer must not lengthen the wait either: three seconds counted from the ad's answer at
    // 0.5 s would give 3.5 and fail here.
    EXPECT_LT(t, GameManager::gameOverTime + 0.1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, GameOverWithAd,
                         ::testing::Values(AdOutcome::Show, AdOutcome::FailToLoad, AdOutcome::FailToShow),
                         [](const auto& info) {
                             std::string n = adOutcomeName(info.param);
                             // googletest takes only letters, digits and underscores in these
                             // names, so the hyphens go.
                             std::erase(n, '-');
                             return n;
                         });

TEST_F(GameOverSequence, TimeScaleZeroDoesNotHoldTheDeathScreen) {
    ads.setOutcome(AdOutcome::FailToLoad);
    world->time().timeScale = 0;
    gm->gameOver();
    double t = timeToUpgradeScreen(10);
    // The lower bound also rejects the -1 of a time-out.
    EXPECT_GE(t, 3.0);
    EXPECT_LT(t, 3.1);
    EXPECT_EQ(world->time().timeScale, 1) << "the upgrade screen runs at normal speed";
}

TEST_F(GameOverSequence, ARunEndingMidChainLeavesNoSlowMotionBehind) {
    ads.setOutcome(AdOutcome::FailToLoad);
    world->time().timeScale = 0.6435;  // died during a chained dash: no landing restores it
    gm->gameOver();
    ASSERT_GE(timeToUpgradeScreen(10), 3.0);
    EXPECT_EQ(world->time().timeScale, 1);
}

TEST_F(GameOverSequence, SilentNetworkWaitsForTheRequestTimeOutThenMovesOn) {
    ads.setOutcome(AdOutcome::Silent);
    // Longer than the 3-second wait, so the time-out decides when the screen moves on: 5 s, not 3
    // and not 3 + 5.
    ads.setRequestTimeout(5.0);
    gm->gameOver();
    double t = timeToUpgradeScreen(30);
    EXPECT_GE(t, 5.0) << "no answer: the death screen stays until the time-out";
    EXPECT_LT(t, 5.2) << "the time-out counts as a failed load";
}

TEST_F(GameOverSequence, EventLongAfterTheDelayMovesOnAtOnce) {
    ads.setOutcome(AdOutcome::Silent);
    ads.setRequestTimeout(1e9);  // a network that never answers
    gm->gameOver();
    EXPECT_EQ(timeToUpgradeScreen(30), -1) << "no event, no upgrade screen";
    // Called by hand as the network's late answer. Thirty seconds have passed, so the 3-second
    // wait is long over and one frame is enough.
    gm->HandleOnAdFailedToLoad("late");
    frame();
    EXPECT_TRUE(onUpgradeScreen());
}

TEST_F(GameOverSequence, SavesBeforeTheAdvertisement) {
    SaveManager save;
    gm->sm.ptr = &save;
    gm->score = 321;
    ads.setOutcome(AdOutcome::FailToLoad);
    gm->gameOver();
    // No frame has run yet, so the file is written inside gameOver itself, ahead of any answer
    // from the advertisement.
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "save.save"));
    EXPECT_FALSE(gm->_adFlag);
    runFor(4);
    EXPECT_TRUE(onUpgradeScreen());
    gm->sm.ptr = nullptr;
}

}  // namespace
