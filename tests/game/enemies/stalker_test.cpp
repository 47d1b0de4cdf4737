// The stalker: one grows at a time and absorbs the young ones that turn up meanwhile, gains strength
// by pouncing and by following the figure's jumps, and matures for good at full strength.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/enemies/dark_sector_fixture.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class StalkerTest : public dashlight::testing::DarkSectorFixture {
  protected:
    // A stalker that stays where it is put, however hard it pounces.
    Stalker* makeHeavy(Vec2 at, int health) {
        Stalker* s = makeDark<Stalker>(at, health);
        enemyOf(s)->dragMultipler = 1000;
        return s;
    }
    static engine::Rigidbody* bodyOf(const Stalker* s) {
        return s->gameObject().getComponent<engine::Rigidbody>();
    }
};

TEST_F(StalkerTest, PouncesTwoSecondsAfterItTurnsUpThenEverySecondUntilItMatures) {
    Stalker* s = makeHeavy({6, 0}, 1);
    BasicEnemy* e = enemyOf(s);
    runFor(1.9);
    EXPECT_EQ(Stalker::GrowingStalker.get(), s);
    EXPECT_EQ(e->health, 1);
    runFor(0.2);
    EXPECT_EQ(e->health, 2) << "first pounce at two seconds";

    e->IncrementHealth(-1);
    EXPECT_FLOAT_EQ(s->_pounce, -1);
    runFor(1.9);
    EXPECT_EQ(e->health, 1) << "a hurt puts the next pounce two seconds off";
    runFor(0.2);
    EXPECT_EQ(e->health, 2);

    runFor(6.0);  // six more, one a second: 8
    EXPECT_EQ(e->health, 8);
    EXPECT_TRUE(s->Matured);
    EXPECT_FALSE(Stalker::GrowingStalker) << "a matured stalker grows no more";
    EXPECT_TRUE(areaOf(s)->activeSelf());

    // Matured for good: hurt below full strength it loses its area and does not grow back.
    e->IncrementHealth(-1);
    EXPECT_FALSE(areaOf(s)->activeSelf());
    runFor(4.0);
    EXPECT_EQ(e->health, 7);
    EXPECT_TRUE(s->Matured);
}

TEST_F(StalkerTest, PounceLaunchesAtTheFigureWithTheSquareRootOfItsNewStrength) {
    struct Case {
        int before;
        float speed;
    } cases[] = {{1, 20 * std::sqrt(2.0f)}, {6, 20 * std::sqrt(7.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Stalker* s = makeDark<Stalker>({3, 4}, c.before);
        frame();
        s->_pounce = s->PounceTime;
        s->onUpdate();
        EXPECT_EQ(enemyOf(s)->health, c.before + 1);
        const Vec2 v = bodyOf(s)->velocity();
        EXPECT_NEAR(v.length(), c.speed, 1e-3);
        EXPECT_NEAR(v.x / v.length(), -0.6f, 1e-5);
        EXPECT_NEAR(v.y / v.length(), -0.8f, 1e-5);
        world->destroy(&s->gameObject());
        world->flushDestroyed();
    }
}

TEST_F(StalkerTest, OnlyOneGrowsAndYoungOnesTurningUpMeanwhileAreAbsorbed) {
    Stalker* first = makeHeavy({6, 0}, 1);
    frame();
    engine::Ref<engine::GameObject> second = &makeHeavy({-6, 0}, 1)->gameObject();
    frame();
    EXPECT_FALSE(second) << "absorbed at once";
    EXPECT_EQ(enemyOf(first)->health, 2) << "and the growing one gains a hit point";

    // A matured stalker takes no part: it neither grows nor is absorbed.
    Stalker* old = makeHeavy({0, 6}, 8);
    old->Matured = true;
    engine::Ref<engine::GameObject> oldObject = &old->gameObject();
    frame();
    EXPECT_TRUE(oldObject);
    EXPECT_EQ(Stalker::GrowingStalker.get(), first);
    EXPECT_EQ(enemyOf(first)->health, 2);

    // Once the growing one is gone, the next young one takes its place.
    enemyOf(first)->IncrementHealth(-2);
    frame();
    EXPECT_FALSE(Stalker::GrowingStalker);
    Stalker* third = makeHeavy({0, -6}, 1);
    engine::Ref<Stalker> thirdRef = third;
    frame();
    EXPECT_EQ(Stalker::GrowingStalker.get(), thirdRef.get());
    EXPECT_TRUE(thirdRef);
}

TEST_F(StalkerTest, FollowsTheJumpToItsTakeOffPointOnlyAtRestAndNotJustHurt) {
    struct Case {
        const char* what;
        bool aimTaken;
        float pounce;
        Vec2 velocity;
        bool follows;
    } cases[] = {
        {"at rest", true, 0.3f, {0, 0}, true},
        {"at the speed limit", true, 0.3f, {0.1f, 0}, true},
        {"still sliding", true, 0.3f, {0.3f, 0}, false},
        {"hurt within the last second", true, -0.4f, {0, 0}, false},
        {"no jump began since it started growing", false, 0.3f, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stalker* s = makeDark<Stalker>({5, 0}, 3);
        frame();
        ASSERT_EQ(Stalker::GrowingStalker.get(), s);
        player->transform().setPosition(engine::Vec3{1, 2, 0});
        if (c.aimTaken) hub->Notify(Notifications::JumpStart);
        player->transform().setPosition(engine::Vec3{-2, 0, 0});  // where the jump lands
        s->_pounce = c.pounce;
        bodyOf(s)->setVelocity(c.velocity);
        hub->Notify(Notifications::JumpEnd);

        const Vec2 at = s->transform().position().xy();
        if (c.follows) {
            EXPECT_EQ(at, Vec2(1, 2));
            EXPECT_FLOAT_EQ(s->_pounce, 0);
            EXPECT_EQ(enemyOf(s)->health, 4);
        } else {
            EXPECT_EQ(at, Vec2(5, 0));
            EXPECT_FLOAT_EQ(s->_pounce, c.pounce);
            EXPECT_EQ(enemyOf(s)->health, 3);
        }
        world->destroy(&s->gameObject());
        world->flushDestroyed();
        player->transform().setPosition(engine::Vec3{0, 0, 0});
    }
}

}  // namespace
