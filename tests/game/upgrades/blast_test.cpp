// The blast: it counts jump ends in the hub's counter, fires at every fifth (a chain re-aim counts
// too), strikes each enemy collider in its radius once, shields the figure, and its fifth landing is
// not judged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "game/player/player_fixture.h"
#include "game/upgrades/blast.h"
#include "game/upgrades/chain_dash.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class BlastTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        blast.Unlocked = true;
        blast.addOnExecution([this] { ++fired; });
        hub->OnJumpEnd.upgrades.push_back({&blast});
    }
    // One short dash and its landing; a dash flagged as a hit lands without the miss penalty.
    void hop(Vec2 to, bool hit = true) {
        player->JumpStart(to);
        player->hitFlag = hit;
        dashToEnd();
        ASSERT_FALSE(player->jumping);
    }
    // Sets the counter so that the next jump end fires.
    void armed() { hub->JumpCounter = 4; }

    Blast blast;
    int fired = 0;
};

TEST_F(BlastTest, EveryFifthLandingFiresShieldsTheFigureAndIsNotJudged) {
    BasicEnemy* near = makeEnemy({0, 0.9f}, 3, 0.1f, "Near");
    BasicEnemy* far = makeEnemy({0, -1.5f}, 3, 0.1f, "Far");
    const Vec2 spots[] = {{0.3f, 0}, {0, 0}};
    for (int landing = 1; landing <= 10; ++landing) {
        SCOPED_TRACE(landing);
        const bool fifth = landing % 5 == 0;
        player->invulTimer = 0;
        // The fifth dash hits nothing: a judged landing would cost one health.
        hop(spots[landing % 2], !fifth);
        EXPECT_EQ(hub->JumpCounter, landing % 5);
        EXPECT_EQ(fired, landing / 5);
        EXPECT_EQ(near->health, 3 - landing / 5);
        EXPECT_EQ(player->health, 4);
        if (fifth) {
            EXPECT_EQ(player->invulTimer, 1.0f);
        }
        int seals = 0;
        for (auto& s : player->SealImages) seals += s->activeSelf();
        EXPECT_EQ(seals, landing % 5);
    }
    EXPECT_EQ(far->health, 3) << "outside the radius";
}

TEST_F(BlastTest, AChainReAimCountsAndMayFireMidFlightThenTheLandingIsJudged) {
    ChainDash chain;
    chain.Unlocked = true;
    player->ChainDashUpgrade.ptr = &chain;
    BasicEnemy* near = makeEnemy({-0.6f, 0.6f}, 2, 0.1f);
    armed();
    player->JumpStart({0.5f, 0});
    frame();
    ASSERT_TRUE(player->jumping);
    player->hitFlag = true;  // the dash has hit something: a tap re-aims it
    player->JumpStart({0.5f, 0.5f});
    EXPECT_EQ(fired, 1) << "the re-aim announced a jump end";
    EXPECT_EQ(hub->JumpCounter, 0);
    EXPECT_EQ(near->health, 1);
    EXPECT_TRUE(player->jumping);

    // The re-aimed dash hits nothing; its landing is judged as usual and costs one.
    dashToEnd();
    EXPECT_EQ(hub->JumpCounter, 1);
    EXPECT_EQ(player->health, 3);
}

TEST_F(BlastTest, StrikesEveryEnemyColliderThatReachesIntoTheRadius) {
    // Radius R x 0.25: 1.0525 at the base range, 1.5 with 1.79 of bonus range.
    struct Case {
        const char* what;
        float bonus;
        Vec2 at;
        float radius;
        int colliders;
        int healthAfter;
    } cases[] = {
        {"centre", 0, {0.2f, 0}, 0.1f, 1, 4},
        {"edge reaches in", 0, {0, 1.3f}, 0.3f, 1, 4},
        {"just outside", 0, {1.3f, 0}, 0.2f, 1, 5},
        {"outside, but in a longer range", 1.79f, {1.3f, 0}, 0.1f, 1, 4},
        {"two colliders, two hits", 0, {0.5f, 0}, 0.1f, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->JumpDistanceBonus = c.bonus;
        BasicEnemy* e = makeEnemy(c.at, 5, c.radius);
        for (int i = 1; i < c.colliders; ++i)
            e->gameObject().addComponent<engine::Collider>()->setRadius(c.radius);
        armed();
        blast.Execute(*world);
        EXPECT_EQ(e->health, c.healthAfter);
        world->destroy(&e->gameObject());
        frame();
    }
}

TEST_F(BlastTest, TheEffectGrowsWithTheRangeAndGoesAfterASecond) {
    addTemplate("Wave", {{"name", "Wave"}, {"scale", {2, 2, 1}}});
    blast.BlastPrefab = {"Wave"};
    player->JumpDistanceBonus = 4.21f;  // twice the base range
    player->transform().setPosition(engine::Vec3(1, 2, 0));
    armed();
    blast.Execute(*world);
    engine::Ref<engine::GameObject> wave = world->find("Wave");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->transform().position(), engine::Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(wave->transform().localScale().x, 4);
    EXPECT_FLOAT_EQ(wave->transform().localScale().y, 4);
    runFor(0.9);
    EXPECT_TRUE(wave);
    runFor(0.2);
    EXPECT_FALSE(wave);
}

TEST_F(BlastTest, LockedOrWithoutAHubNothingCounts) {
    BasicEnemy* e = makeEnemy({0.2f, 0}, 2, 0.1f);
    blast.Unlocked = false;
    armed();
    blast.Execute(*world);
    EXPECT_EQ(hub->JumpCounter, 4);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(e->health, 2);

    blast.Unlocked = true;
    // No hub to count in once its object is gone: no blast.
    world->destroy(&hub->gameObject());
    world->flushDestroyed();
    ASSERT_EQ(Observer::GetObserver, nullptr);
    blast.Execute(*world);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(e->health, 2);
}

}  // namespace
