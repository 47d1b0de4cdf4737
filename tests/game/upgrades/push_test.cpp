// The push: a new jump aimed at the figure itself becomes a push that costs one health and keeps the
// combo; enemies in its radius are thrown away from the figure and stop homing, bullets turn away at
// their own speed, and the chain boss is stunned instead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/bullet.h"
#include "game/enemies/enemy_kind.h"
#include "game/player/player_fixture.h"
#include "game/upgrades/chain_dash.h"
#include "game/upgrades/push.h"

using namespace dashlight;
using engine::Vec2;

namespace {

// A kind that takes the stun, as the chain boss does.
class StunnedKind : public EnemyKind {
  public:
    // Records each stun length and answers true, meaning the stun was taken. The caller then
    // leaves this enemy where it is, while a plain EnemyKind is thrown like an enemy without a
    // kind.
    bool StunForDuration(float seconds) override {
        stuns.push_back(seconds);
        return true;
    }
    std::vector<float> stuns;
};

// The push is hooked into the hub's jump start event, so the tests drive it through
// player->JumpStart and watch the player's state and the listener count.
class PushTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        push.Unlocked = true;
        // Counts pushes that really ran. A refused or locked push leaves the counter alone, so
        // fired == 0 means that the tap was treated as a jump.
        push.addOnExecution([this] { ++fired; });
        hub->OnJumpStart.upgrades.push_back({&push});
    }
    // The largest tap distance that still pushes: R x MaxTriggerMultiplier.
    float reach() const { return player->GetJumpDistance() * push.MaxTriggerMultiplier; }
    engine::Rigidbody* bodyOf(engine::Component* c) {
        return c->gameObject().getComponent<engine::Rigidbody>();
    }
    // Heading and speed are stored apart, so a test can check that a push changes the first and
    // leaves the second. The headings passed in this file have length 1, which makes the speed the
    // length of the flight velocity.
    Bullet* makeBullet(Vec2 at, Vec2 heading, float speed) {
        engine::GameObject* o = make("Bullet");
        o->transform().setPosition(engine::Vec3(at));
        o->addComponent<engine::Rigidbody>();
        o->addComponent<engine::Collider>()->setRadius(0.05f);
        Bullet* b = o->addComponent<Bullet>();
        b->velocityVector = heading;
        b->vel = speed;
        return b;
    }

    Push push;
    int fired = 0;
};

// The limit itself still belongs to the push. nextafter gives the smallest float above reach(), so
// the "just beyond" case fails as soon as the comparison becomes a strict one or gains a
// tolerance.
TEST_F(PushTest, ATapWithinReachOfTheFigurePushesAndOneJustBeyondJumps) {
    // Taps at the exact reach are made with the figure at the origin, where the distance is exact.
    struct Case {
        const char* what;
        Vec2 here, offset;
        bool pushes;
    } cases[] = {
        {"on the figure", {1, -2}, {0, 0}, true},
        {"near the figure", {1, -2}, {0.2f, -0.3f}, true},
        {"exactly at the reach", {0, 0}, {reach(), 0}, true},
        {"exactly at the reach, downward", {0, 0}, {0, -reach()}, true},
        {"just beyond", {0, 0}, {std::nextafter(reach(), 1.0f), 0}, false},
        {"far away", {1, -2}, {3, 3}, false},
    };
    // All cases share one player, so everything a push or a jump changes is put back first.
    // Without this the health would run down from case to case, and a jump left running would turn
    // the next tap into a re-aim.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 here = c.here;
        player->jumping = false;
        player->rb->setVelocity({0, 0});
        player->transform().setPosition(engine::Vec3(here));
        player->health = 4;
        player->NoHitCombo = 15;
        player->invulTimer = 0;
        player->chainCombo = 0;
        fired = 0;
        player->JumpStart(here + c.offset);
        if (c.pushes) {
            EXPECT_FALSE(player->jumping);
            EXPECT_EQ(player->targetLocation, here);
            EXPECT_EQ(player->health, 3);
            EXPECT_EQ(player->NoHitCombo, 15) << "the push's own damage keeps the combo";
            EXPECT_EQ(player->invulTimer, Player::invulTime);
            EXPECT_EQ(player->chainCombo, 0) << "a standing figure has no chain";
            EXPECT_EQ(fired, 1);
            // A few frames run so that a leftover velocity or a jump started by mistake would show
            // as a change of position.
            frames(3);
            EXPECT_EQ(position(), here) << "the figure does not move";
        } else {
            EXPECT_TRUE(player->jumping);
            EXPECT_EQ(player->health, 4);
            EXPECT_EQ(player->chainCombo, 1);
            EXPECT_EQ(fired, 0);
        }
    }
}

TEST_F(PushTest, PushesFollowOneAnotherAndTheNextJumpIsAPlainOne) {
    player->JumpStart(position());
    // The second push comes while the invulnerability from the first is still fresh, and it must
    // cost health all the same: 4 - 1 - 1 = 2.
    player->JumpStart(position());
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(player->health, 2);
    EXPECT_FALSE(player->jumping);

    // A jump after the pushes is the first of its chain: plain speed, and it lands.
    player->JumpStart({2, 0});
    EXPECT_EQ(player->chainCombo, 1);
    // A full-length jump is measured with chainCombo at 1. Had the two pushes counted as links of
    // the chain, the combo would be higher here.
    EXPECT_NEAR(player->SpeedFromDistance({0, 0}, {player->GetJumpDistance(), 0}), 27.679f, 1e-3);
    player->hitFlag = true;
    dashToEnd();
    EXPECT_EQ(position(), Vec2(2, 0));
    EXPECT_EQ(player->health, 2);
}

// Paying with the last health takes it from 1 to 0 and reports the game over once. The push still
// runs its listeners, so its effect is not lost with the run.
TEST_F(PushTest, APushOnTheLastHealthEndsTheRun) {
    int gameOvers = 0;
    hub->OnGameOver.add([&] { ++gameOvers; });
    player->health = 1;
    player->JumpStart(position());
    EXPECT_EQ(player->health, 0);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(fired, 1);
}

// Two separate reasons to refuse are checked. In the first half the upgrade is owned but a dash is
// under way; in the second the figure stands still but the upgrade is locked.
TEST_F(PushTest, NoPushFromAReAimedDashOrALockedUpgrade) {
    ChainDash chain;
    chain.Unlocked = true;
    player->ChainDashUpgrade.ptr = &chain;
    player->JumpStart({2, 0});
    frames(2);
    ASSERT_TRUE(player->jumping);
    player->hitFlag = true;
    player->JumpStart(position());  // a re-aim onto the figure itself
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(player->jumping);
    // The tap counted as the second dash of the chain, and the unchanged health below shows that
    // no push was paid for.
    EXPECT_EQ(player->chainCombo, 2);
    EXPECT_EQ(player->health, 4);

    push.Unlocked = false;
    // The dash is ended by hand and its chain cleared, so that the next tap is a new jump and the
    // lock is the one thing left to stop the push.
    player->jumping = false;
    player->chainCombo = 0;
    player->JumpStart(position());
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(player->jumping);
}

TEST_F(PushTest, EnemiesAreThrownBulletsTurnedAndTheChainStunned) {
    push.EffectForce = 3;
    push.StunDuration = 2.5f;
    // Radius R x 0.25 = 1.0525 around the figure at (0, 0).
    BasicEnemy* plain = makeEnemy({0.6f, 0.8f}, 1, 0.1f, "Plain");
    plain->IsMove = true;
    BasicEnemy* shovedKind = makeEnemy({-0.5f, 0}, 2, 0.1f, "Kind that takes no stun");
    shovedKind->gameObject().addComponent<EnemyKind>();
    BasicEnemy* chain = makeEnemy({0, -0.7f}, 8, 0.1f, "Chain");
    chain->IsMove = true;
    auto* stunned = chain->gameObject().addComponent<StunnedKind>();
    BasicEnemy* far = makeEnemy({1.5f, 0}, 1, 0.1f, "Far");
    far->IsMove = true;
    Bullet* incoming = makeBullet({0.3f, -0.4f}, {-0.6f, 0.8f}, 7);
    Bullet* onTop = makeBullet({0, 0}, {1, 0}, 4);

    // The tap is a little off the figure on purpose. Directions are taken from the figure, not
    // from the tap: measured from (0.1, 0.1), the plain enemy would get about (1.74, 2.44) and
    // fail the checks below.
    player->JumpStart({0.1f, 0.1f});
    ASSERT_EQ(fired, 1);

    EXPECT_FALSE(plain->IsMove);
    const Vec2 v = bodyOf(plain)->velocity();
    EXPECT_NEAR(v.x, 1.8f, 1e-5);
    EXPECT_NEAR(v.y, 2.4f, 1e-5);
    EXPECT_NEAR(bodyOf(shovedKind)->velocity().x, -3, 1e-5);

    EXPECT_EQ(stunned->stuns, std::vector<float>{2.5f});
    EXPECT_TRUE(chain->IsMove) << "a stunned chain is not moved";
    EXPECT_EQ(bodyOf(chain)->velocity(), Vec2(0, 0));

    EXPECT_TRUE(far->IsMove);
    EXPECT_EQ(bodyOf(far)->velocity(), Vec2(0, 0));

    EXPECT_NEAR(incoming->velocityVector.x, 0.6f, 1e-5);
    EXPECT_NEAR(incoming->velocityVector.y, -0.8f, 1e-5);
    EXPECT_EQ(incoming->vel, 7) << "the bullet keeps its speed";
    EXPECT_EQ(onTop->velocityVector, Vec2(-1, 0)) << "no way is away from the centre: it goes back";

    // The turned bullet flies off at its own speed.
    frame();
    // The rigidbody is read after a frame, once the bullet has run with its new heading: 7 x (0.6,
    // -0.8) = (4.2, -5.6).
    const Vec2 flying = bodyOf(incoming)->velocity();
    EXPECT_NEAR(flying.x, 4.2f, 1e-4);
    EXPECT_NEAR(flying.y, -5.6f, 1e-4);
}

TEST_F(PushTest, TheEffectSitsOnTheFigureGrownWithTheRange) {
    addTemplate("Ring", {{"name", "Ring"}});
    push.PushPrefab = {"Ring"};
    // The bonus is half of the base jump distance of 4.21, so the range grows to 6.315 and the
    // ring to 6.315 / 4.21 = 1.5 times its size.
    player->JumpDistanceBonus = 2.105f;
    player->JumpStart(position());
    engine::Ref<engine::GameObject> ring = world->find("Ring");
    // The Ref turns false once its object is destroyed, so the same handle can show below that the
    // ring has removed itself within 1.1 seconds.
    ASSERT_TRUE(ring);
    EXPECT_FLOAT_EQ(ring->transform().localScale().x, 1.5f);
    runFor(1.1);
    EXPECT_FALSE(ring);
}

}  // namespace
