// The bullet: a straight flight at its own speed (also after a push turns it), the square around the
// figure it may not leave, and the stars that stop it outside a boss fight.
#include <gtest/gtest.h>

#include "game/enemies/bullet.h"
#include "game/flow/game_manager.h"
#include "tests/game/player/player_fixture.h"

using namespace dashlight;
using engine::Vec2;
using engine::Vec3;

namespace {

// Each test builds its bullets through makeBullet, advances the world and then checks where a
// bullet is or whether it still exists. The manager starts in state 1, outside a boss fight.
class BulletTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 1;
    }
    // Direction and speed are set before the batch closes, so they are in place together with the
    // body and the 0.1 collider when it ends.
    Bullet* makeBullet(Vec2 at, Vec2 direction, float vel) {
        engine::GameObject* o = make("Bullet");
        o->transform().setPosition(Vec3(at));
        world->beginBatch();
        o->addComponent<engine::Rigidbody>();
        o->addComponent<engine::Collider>()->setRadius(0.1f);
        Bullet* b = o->addComponent<Bullet>();
        b->velocityVector = direction;
        b->vel = vel;
        world->endBatch();
        return b;
    }
    static Vec2 at(const Bullet* b) { return b->transform().position().xy(); }

    GameManager* gm = nullptr;
};

TEST_F(BulletTest, FliesStraightAtItsOwnSpeedAndAfterAPushStraightAwayFromTheFigure) {
    Bullet* b = makeBullet({-6, 3}, Vec2(1, 0), 2);
    runFor(1);
    EXPECT_NEAR(at(b).x, -4, 0.05f);
    EXPECT_NEAR(at(b).y, 3, 1e-4);

    // A push turns it away from the figure; the speed stays its own.
    const Vec2 away = at(b).normalized();
    // From about (-4, 3) the unit vector away from the figure at the origin is (-0.8, 0.6), so a
    // second at speed 2 should end near (-5.6, 4.2).
    b->velocityVector = away;
    const Vec2 from = at(b);
    runFor(1);
    const Vec2 moved = at(b) - from;
    EXPECT_NEAR(moved.length(), 2, 0.05f);
    EXPECT_GT(Vec2::dot(moved.normalized(), away), 0.9999f);
    EXPECT_NEAR(b->gameObject().getComponent<engine::Rigidbody>()->velocity().length(), 2, 1e-4);
}

// The figure stands off the origin, so limits measured from the world's centre would fail here.
// Exactly 16 still stays, and so does (-16, 16), about 22.6 away, because each axis is checked on
// its own.
TEST_F(BulletTest, GoesOnceAnyCoordinateIsMoreThanSixteenFromTheFigure) {
    player->transform().setPosition(Vec3(10, -5, 0));
    struct Case {
        Vec2 offset;
        bool stays;
    };
    for (Case c : {Case{{16, 0}, true}, Case{{-16, 16}, true}, Case{{16.1f, 0}, false},
                   Case{{0, -16.1f}, false}, Case{{-16.1f, 3}, false}, Case{{2, 16.1f}, false}}) {
        Bullet* b = makeBullet(Vec2(10, -5) + c.offset, {}, 0);
        // Taken before the frame runs, since b may dangle afterwards; the Ref turns false once the
        // bullet is destroyed.
        engine::Ref<engine::GameObject> o = &b->gameObject();
        frame();
        EXPECT_EQ(static_cast<bool>(o), c.stays) << c.offset.x << ", " << c.offset.y;
        if (o) world->destroy(o.get());
        world->flushDestroyed();
    }
}

TEST_F(BulletTest, StarsStopBulletsExceptDuringABossFight) {
    makeStar({4, 4});
    BasicEnemy* e = makeEnemy({-4, 4}, 2);
    e->despawnsOnPlayerLeave = false;
    struct Case {
        int gameState;
        Vec2 where;
        bool stays;
    };
    // The same spot 0.3 from the star is tried in both states; the last two cases show that an
    // enemy, or a star two units off, stops nothing.
    for (Case c : {Case{1, {4.3f, 4}, false}, Case{2, {4.3f, 4}, true}, Case{1, {-4, 4}, true},
                   Case{1, {4, 2}, true}}) {
        gm->gameState = c.gameState;
        Bullet* b = makeBullet(c.where, {}, 0);
        engine::Ref<engine::GameObject> o = &b->gameObject();
        frames(3);
        EXPECT_EQ(static_cast<bool>(o), c.stays) << c.gameState << " at " << c.where.x << ", " << c.where.y;
        // A surviving bullet must not linger into the next case.
        if (o) world->destroy(o.get());
        world->flushDestroyed();
    }
}

}  // namespace
