// The hunter: the track, lock and strike beats and the rest, where it moves and where it stands
// still, the strike on a figure standing under the ghost, and the end of the whole hunter with its
// body.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/enemies/hunter.h"
#include "game/flow/game_manager.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using engine::Vec3;

namespace {

class HunterTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 2;
    }

    // A hunter as its template builds it: the parent that moves, the ghost, and the body with the
    // boss's BasicEnemy (spawned, so a strike counts from the first one).
    Hunter* makeHunter(Vec2 at, const std::function<void(Hunter&)>& tune = {}) {
        engine::GameObject* root = make("Hunter");
        root->transform().setPosition(Vec3(at));
        world->beginBatch();
        hunter = root->addComponent<Hunter>();
        ghost = make("HunterGhost", root);
        engine::GameObject* b = make("HunterBody", root);
        b->addComponent<engine::Collider>()->setRadius(0.5f);
        body = b->addComponent<BasicEnemy>();
        body->IsBoss = true;
        body->enemyType = 3;
        body->health = body->maxHealth = 30;
        body->spawned = true;
        body->IsMove = false;
        body->despawnsOnPlayerLeave = false;
        hunter->HunterBody = b;
        hunter->HunterGhost = ghost;
        if (tune) tune(*hunter);
        world->endBatch();
        return hunter;
    }

    Vec2 at() const { return hunter->transform().position().xy(); }
    bool bodyOut() const { return body->gameObject().activeSelf(); }
    bool ghostOut() const { return ghost->activeSelf(); }
    // Runs frames up to this much game time since the hunter was made.
    void until(double t) {
        while (world->time().time < start + t - 1e-9) frame();
    }
    void made(Vec2 where = {0, 0}, const std::function<void(Hunter&)>& tune = {}) {
        makeHunter(where, tune);
        start = world->time().time;
    }

    GameManager* gm = nullptr;
    Hunter* hunter = nullptr;
    BasicEnemy* body = nullptr;
    engine::GameObject* ghost = nullptr;
    double start = 0;
};

TEST_F(HunterTest, BeatsFollowOneAnotherAndTheCycleStartsOverAfterTheRest) {
    // With the defaults: track 2, lock 1, strike 0.5, three times (0 to 10.5), then 10 s of rest.
    enum Beat { Track, Lock, Strike, Rest };
    struct Case {
        double t;
        Beat beat;
    };
    made({30, 0});  // far off, so it tracks all the time it may
    for (Case c : {Case{0.5, Track}, Case{2.5, Lock}, Case{3.25, Strike}, Case{4.0, Track}, Case{6.25, Lock},
                   Case{8.0, Track}, Case{9.25, Lock}, Case{10.25, Strike}, Case{11.0, Rest}, Case{20.25, Rest},
                   Case{21.0, Track}, Case{23.0, Lock}, Case{23.75, Strike}}) {
        until(c.t);
        const bool ghostBeat = c.beat == Track || c.beat == Lock;
        EXPECT_EQ(ghostOut(), ghostBeat) << "t " << c.t;
        EXPECT_EQ(bodyOut(), !ghostBeat) << "t " << c.t;
        EXPECT_EQ(hunter->tracking(), c.beat == Track) << "t " << c.t;
    }
}

TEST_F(HunterTest, OnlyTheTrackingBeatMovesAndNeverPastTheFigure) {
    player->Playable = false;  // strikes on the figure do not end the run here
    made({10, 0});
    until(1);
    EXPECT_NEAR(at().x, 7, 0.06f);  // 3 units a second
    EXPECT_NEAR(at().y, 0, 1e-5f);
    until(2.2);  // locked: it stands while the figure moves
    const Vec2 locked = at();
    player->transform().setPosition(Vec3(4, 4, 0));
    until(3.4);  // striking
    EXPECT_NEAR((at() - locked).length(), 0, 1e-5f);

    // Resting: it does not move at all, however the figure moves.
    until(11);
    const Vec2 resting = at();
    for (Vec2 p : {Vec2{resting.x + 0.5f, resting.y}, Vec2{-20, 15}, Vec2{resting.x, resting.y}}) {
        player->transform().setPosition(Vec3(p));
        frames(30);
        EXPECT_NEAR((at() - resting).length(), 0, 1e-5f);
    }

    // Next cycle, the figure half a unit away: the hunter arrives and stays on it.
    player->transform().setPosition(Vec3(resting.x + 0.5f, resting.y, 0));
    until(21.5);
    EXPECT_NEAR((at() - player->transform().position().xy()).length(), 0, 1e-5f);
}

struct StrikeCase {
    const char* what;
    Vec2 moveTo;  // where the figure goes during the lock beat
    int lost;
};
class HunterStrikeTest : public HunterTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(HunterStrikeTest, TheStrikeHitsAFigureThatStoodUnderTheGhostAndMissesOneThatMovedOn) {
    const StrikeCase& c = GetParam();
    made({0, 0});
    const int before = player->health;
    until(2.5);  // locked on the figure
    player->transform().setPosition(Vec3(c.moveTo));
    until(3.4);  // the body is out
    EXPECT_TRUE(bodyOut());
    EXPECT_EQ(before - player->health, c.lost);
}
INSTANTIATE_TEST_SUITE_P(Figure, HunterStrikeTest,
                         ::testing::Values(StrikeCase{"StandsStill", {0, 0}, 2}, StrikeCase{"MovesOn", {3, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HunterTest, TheFirstStrikeCountsThoughTheBodyNeverHadItsSpawnInSecond) {
    made({0, 0});
    body->spawned = false;  // as the template makes it
    const int before = player->health;
    until(3.4);  // the first strike: the body is out on a figure that stood still
    ASSERT_TRUE(bodyOut());
    EXPECT_TRUE(body->spawned);
    EXPECT_EQ(before - player->health, 2);
}

struct KillCase {
    const char* what;
    double t;
};
class HunterKillTest : public HunterTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(HunterKillTest, KillingTheBodyRemovesTheWholeHunterAndEndsTheFight) {
    const KillCase& c = GetParam();
    made({30, 0});
    engine::GameObject* root = &hunter->gameObject();
    until(c.t);
    ASSERT_TRUE(bodyOut());
    body->IncrementHealth(-30);
    EXPECT_EQ(gm->gameState, 1);
    frame();  // the body goes at the end of this frame
    EXPECT_FALSE(root->destroyed());
    frame();  // and the hunter with the next
    world->flushDestroyed();
    EXPECT_TRUE(world->findAll<Hunter>(true).empty());
    EXPECT_TRUE(world->findAll<BasicEnemy>(true).empty());
}
INSTANTIATE_TEST_SUITE_P(Beat, HunterKillTest,
                         ::testing::Values(KillCase{"DuringAStrike", 3.25}, KillCase{"DuringTheRest", 15}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HunterTest, ABodyKilledJustBeforeAStrikeDoesNotComeBack) {
    // Beats of no length: the lock begins with the next frame and the strike with the one after.
    made({30, 0}, [](Hunter& h) { h.TrackingTime = h.LockTime = 0; });
    frame();
    ASSERT_FALSE(bodyOut());
    ASSERT_FALSE(hunter->tracking());
    // Killed on its last ghost frame (by a blast, say): the strike in the next frame must not bring
    // the dying body back into contacts.
    body->IncrementHealth(-30);
    // The dying body is removed at the end of the frame: look at it after the strike step and the
    // contacts have run.
    engine::Ref<engine::GameObject> dying(&body->gameObject());
    bool outAfterTheStrike = true, ghostAfterTheStrike = true;
    world->onPhase = [&](engine::FramePhase p) {
        if (p != engine::FramePhase::LateUpdate || !dying) return;
        outAfterTheStrike = dying->activeSelf();
        ghostAfterTheStrike = ghostOut();
    };
    frame();
    world->onPhase = nullptr;
    EXPECT_FALSE(ghostAfterTheStrike);
    EXPECT_FALSE(outAfterTheStrike);
    EXPECT_FALSE(dying);
}

TEST_F(HunterTest, AHunterSwitchedOffAndOnAgainStartsItsCycleOver) {
    made({30, 0});
    until(12);  // resting
    hunter->gameObject().setActive(false);
    frames(5);
    hunter->gameObject().setActive(true);
    EXPECT_TRUE(ghostOut());
    EXPECT_FALSE(bodyOut());
    EXPECT_TRUE(hunter->tracking());
}

TEST_F(HunterTest, ASwitchedOffComponentComesBackWithOneCycleNotTwo) {
    made({30, 0});
    until(1);  // tracking; a switched-off component keeps its sequences
    hunter->setEnabled(false);
    hunter->setEnabled(true);
    // One cycle, started over at 1 s, tracks until 3 s; the old cycle, had it gone on beside the
    // new one, would have locked (stopped the tracking) at 2 s.
    until(2.9);
    EXPECT_TRUE(hunter->tracking());
    EXPECT_FALSE(bodyOut());
}

}  // namespace
