// The figure's jump: the speed curve, the three cases of a jump start with the clamp, the motion to
// an exact landing, the seals at a jump's end, the reset and the timers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/ui/text.h"
#include "game/ui/ui_manager.h"
#include "game/upgrades/chain_dash.h"
#include "game/upgrades/fast_travel.h"
#include "player_fixture.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class PlayerJumpTest : public dashlight::testing::PlayerFixture {
  protected:
    // What the hub's listeners saw, one line per notification.
    std::vector<std::string> heard;
    void listen() {
        hub->OnJumpStart.add([this] { heard.push_back(snapshot("start")); });
        hub->OnJumpEnd.add([this] { heard.push_back(snapshot("end")); });
    }
    std::string snapshot(const char* what) const {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s target=(%.2f,%.2f) jumping=%d chain=%d hit=%d health=%d", what,
                      double(player->targetLocation.x), double(player->targetLocation.y), player->jumping,
                      player->chainCombo, player->hitFlag, player->healthFlag);
        return buf;
    }
};

TEST_F(PlayerJumpTest, SpeedFollowsTheCurveWithItsFloorAndChainFactor) {
    const float j = Player::JumpDistance;
    struct Case {
        int chain;
        float distance;
        float speed;
    } cases[] = {
        {1, j, 27.679f}, {1, j / 2, 19.635f}, {1, j / 10, 4.935f},          {1, 0.05f * j, 3.0f},
        {1, 0, 3.0f},    {5, j, 32.107f},     {2, j, 26 * std::atan(2.0f)},
    };
    for (const Case& c : cases) {
        player->chainCombo = c.chain;
        EXPECT_NEAR(player->SpeedFromDistance({1, 1}, {1 + c.distance, 1}), c.speed, 1e-3)
            << "chain " << c.chain << " distance " << c.distance;
    }
}

TEST_F(PlayerJumpTest, RangeShrinksWhileTheHealthLossTimerRuns) {
    player->JumpDistanceBonus = 0.79f;
    EXPECT_FLOAT_EQ(player->GetJumpDistance(), 5.0f);
    player->healthLossTimer = 1;
    EXPECT_FLOAT_EQ(player->GetJumpDistance(), 2.5f);
    player->healthLossTimer = -0.5f;  // an expired timer leaves the range alone
    EXPECT_FLOAT_EQ(player->GetJumpDistance(), 5.0f);
}

TEST_F(PlayerJumpTest, ANewJumpIsClampedToTheRangeOnTheLineToThePoint) {
    listen();
    player->hitFlag = true;
    player->keepCombo = true;
    player->JumpStart({10, 0});
    EXPECT_NEAR(player->targetLocation.x, 4.21f, 1e-5);
    EXPECT_NEAR(player->targetLocation.y, 0, 1e-6);
    // Listeners see the point as tapped (the clamp comes last), and the flags and the chain count
    // of before the jump.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "start target=(10.00,0.00) jumping=1 chain=0 hit=1 health=0");
    EXPECT_FALSE(player->hitFlag);
    EXPECT_TRUE(player->healthFlag);
    EXPECT_FALSE(player->keepCombo);
    EXPECT_EQ(player->chainCombo, 1);

    // Off the axis, from somewhere else: still on the line, exactly J away.
    player->jumping = false;
    player->transform().setPosition(engine::Vec3(1, 1, 0));
    player->JumpStart({1 + 6, 1 + 8});
    EXPECT_NEAR(player->targetLocation.x, 1 + 0.6f * 4.21f, 1e-4);
    EXPECT_NEAR(player->targetLocation.y, 1 + 0.8f * 4.21f, 1e-4);
}

TEST_F(PlayerJumpTest, AFastTravelJumpIsNotClamped) {
    FastTravel::MapToggled = true;
    player->JumpStart({40, -30});
    EXPECT_EQ(player->targetLocation, Vec2(40, -30));
}

TEST_F(PlayerJumpTest, ATapWhileDashingBeforeAHitOnlyReclamps) {
    ChainDash chain;
    chain.Unlocked = true;
    player->ChainDashUpgrade.ptr = &chain;
    listen();
    player->JumpStart({3, 0});
    frames(3);
    ASSERT_TRUE(player->jumping);
    heard.clear();
    player->JumpStart({-3, 2});
    EXPECT_EQ(player->targetLocation, Vec2(3, 0));
    EXPECT_EQ(player->chainCombo, 1);
    EXPECT_TRUE(heard.empty());

    // A target moved out of range while dashing is pulled back toward where the figure is now.
    player->targetLocation = {20, 0};
    Vec2 here = position();
    player->JumpStart({0, 0});
    EXPECT_NEAR(player->targetLocation.x, here.x + 4.21f, 1e-4);
}

TEST_F(PlayerJumpTest, AChainDashAnnouncesEndThenStartAndSpeedsUp) {
    ChainDash chain;
    chain.Unlocked = true;
    player->ChainDashUpgrade.ptr = &chain;
    player->JumpStart({3, 0});
    frame();
    player->hitFlag = true;      // the dash has hit something
    player->healthFlag = false;  // and spent its health regain
    player->keepCombo = true;
    listen();
    player->JumpStart({2, 2});
    EXPECT_EQ(heard, (std::vector<std::string>{"end target=(3.00,0.00) jumping=1 chain=1 hit=1 health=0",
                                               "start target=(2.00,2.00) jumping=1 chain=1 hit=1 health=0"}));
    EXPECT_EQ(player->chainCombo, 2);
    EXPECT_FALSE(player->hitFlag);
    EXPECT_FALSE(player->healthFlag);  // a re-target never re-arms the regain
    EXPECT_TRUE(player->keepCombo);
    EXPECT_TRUE(player->jumping);
    const float j = player->GetJumpDistance();
    EXPECT_NEAR(player->SpeedFromDistance({0, 0}, {j, 0}), 26 * std::atan(2.0f), 1e-3);

    // Locked, the same tap changes nothing.
    chain.Unlocked = false;
    player->hitFlag = true;
    heard.clear();
    player->JumpStart({-1, -1});
    EXPECT_EQ(player->targetLocation, Vec2(2, 2));
    EXPECT_EQ(player->chainCombo, 2);
    EXPECT_TRUE(heard.empty());
}

// A dash always ends, and ends exactly on its target: from far away, from within the speed floor,
// from closer than one physics step, with drag, and at frame rates that give zero, one or two
// physics steps a frame.
TEST_F(PlayerJumpTest, EveryDashLandsExactlyOnItsTarget) {
    struct Case {
        float distance;
        double frameTime;
        float drag;
    } cases[] = {
        {3.0f, 1.0 / 60, 0},   {0.09f, 1.0 / 60, 0},  {0.03f, 1.0 / 60, 0}, {0.021f, 1.0 / 60, 0},
        {0.09f, 1.0 / 25, 0},  {0.03f, 1.0 / 25, 0},  {2.0f, 1.0 / 25, 0},  // two steps a frame
        {0.09f, 1.0 / 144, 0}, {0.03f, 1.0 / 144, 0},                       // frames without a step
        {0.09f, 1.0 / 60, 5},  {1.5f, 1.0 / 60, 5},
        {3.0f, 1.0 / 240, 0},  {0.03f, 1.0 / 240, 0},                       // mostly frames without a step
        {3.0f, 1.0 / 4, 0},    {0.09f, 1.0 / 4, 0},   {4.0f, 1.0 / 4, 5},   // a dozen steps a frame
        {3.0f, 1.0 / 3, 0},    {0.5f, 1.0 / 3, 0},    {1.5f, 1.0 / 3, 5},   // the frame cap
    };
    for (const Case& c : cases) {
        player->jumping = false;
        player->transform().setPosition(engine::Vec3(0.5f, -0.25f, 0));
        player->rb->setDrag(c.drag);
        Vec2 target{0.5f + c.distance * 0.6f, -0.25f + c.distance * 0.8f};
        player->JumpStart(target);
        player->hitFlag = true;  // no miss penalty in the way
        int n = 0;
        while (player->jumping && n < 2000) {
            world->frame(c.frameTime);
            ++n;
        }
        std::string which = "distance " + std::to_string(c.distance) + " frame " +
                            std::to_string(c.frameTime) + " drag " + std::to_string(c.drag);
        ASSERT_FALSE(player->jumping) << which;
        EXPECT_LT(n, 200) << which;
        engine::Vec3 p = player->transform().position();
        EXPECT_EQ(Vec2(p.x, p.y), target) << which;
        EXPECT_EQ(p.z, 0) << which;
        EXPECT_EQ(player->rb->velocity(), Vec2(0, 0)) << which;
        // And it stays there.
        world->frame(c.frameTime);
        world->frame(c.frameTime);
        EXPECT_EQ(position(), target) << which;
    }
}

TEST_F(PlayerJumpTest, AFigureWithoutABodyStillArrives) {
    world->destroy(player->rb.get());
    frame();
    ASSERT_FALSE(player->rb);
    player->JumpStart({1, 1});
    EXPECT_LT(dashToEnd(), 100);
    EXPECT_EQ(position(), Vec2(1, 1));
}

TEST_F(PlayerJumpTest, JumpStopLandsAtDepthZeroAndAnnouncesTheEndWithChainZero) {
    listen();
    player->TelefragTimer = 0;
    player->transform().setPosition(engine::Vec3(0, 0, 5));
    player->JumpStart({1.25f, -2.5f});
    player->hitFlag = true;
    heard.clear();
    dashToEnd();
    EXPECT_EQ(player->transform().position(), engine::Vec3(1.25f, -2.5f, 0));
    EXPECT_EQ(player->chainCombo, 0);
    EXPECT_FLOAT_EQ(player->TelefragTimer, player->TelefragProtectionTime);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "end target=(1.25,-2.50) jumping=0 chain=0 hit=1 health=1");
}

// The hub's counter after the notification shows the seals; the value before it decides whether the
// landing is judged (the fifth jump fires the blast and is not judged).
TEST_F(PlayerJumpTest, SealsFollowTheCounterAndTheBlastJumpSkipsTheLanding) {
    struct Case {
        int before, after;
        std::vector<bool> seals;
        int healthAfterMiss;
    } cases[] = {
        {2, 3, {true, true, true, false}, 3},    {3, 4, {true, true, true, true}, 3},
        {4, 0, {false, false, false, false}, 4},  // not judged: the miss costs nothing
        {4, 5, {false, false, false, false}, 4}, {0, 7, {true, true, false, false}, 3},
    };
    int after = 0;
    hub->OnJumpEnd.add([&] { hub->JumpCounter = after; });
    for (const Case& c : cases) {
        player->health = 4;
        player->jumping = true;
        player->hitFlag = false;
        player->targetLocation = position();
        hub->JumpCounter = c.before;
        after = c.after;
        player->JumpStop();
        std::vector<bool> shown;
        for (auto& s : player->SealImages) shown.push_back(s->activeSelf());
        EXPECT_EQ(shown, c.seals) << "counter " << c.before << " -> " << c.after;
        EXPECT_EQ(player->health, c.healthAfterMiss) << "counter " << c.before << " -> " << c.after;
    }
}

TEST_F(PlayerJumpTest, ResetPutsTheFigureIntoItsStartOfRunState) {
    player->health = 1;
    player->NoHitCombo = 40;
    player->chainCombo = 3;
    player->invulTimer = 0.5f;
    player->healthLossTimer = 0.7f;
    player->TelefragTimer = 0;
    player->jumping = true;
    player->keepCombo = true;
    player->healthFlag = true;
    player->hitFlag = false;
    player->targetLocation = {3, 3};
    player->transform().find("Range")->transform().setLocalScale({0.2f, 0.2f, 1});
    hub->JumpCounter = 3;
    player->ResetEverything();

    EXPECT_EQ(player->health, 4);
    EXPECT_EQ(glow(), "glow-4");
    EXPECT_EQ(player->transform().find("Range")->transform().localScale(), engine::Vec3(1.6f, 1.6f, 1));
    EXPECT_FLOAT_EQ(player->invulTimer, -0.01f);
    EXPECT_EQ(player->NoHitCombo, 0);
    EXPECT_EQ(player->chainCombo, 0);
    EXPECT_EQ(player->healthLossTimer, 0);
    EXPECT_FLOAT_EQ(player->TelefragTimer, 12);
    EXPECT_FALSE(player->jumping);
    EXPECT_FALSE(player->keepCombo);
    EXPECT_FALSE(player->healthFlag);
    EXPECT_TRUE(player->hitFlag);
    EXPECT_EQ(player->targetLocation, Vec2(0, 0));
    EXPECT_EQ(player->transform().position(), engine::Vec3(0, 0, 5));
    EXPECT_EQ(hub->JumpCounter, 0);
}

TEST_F(PlayerJumpTest, TimersRunDownEachFrame) {
    player->healthLossTimer = 0.5f;
    player->invulTimer = 0.01f;
    player->TelefragTimer = 0.01f;
    frame();
    const float dt = 1.0f / 60;
    EXPECT_NEAR(player->healthLossTimer, 0.5f - dt, 1e-6);
    float s = 1.6f / (player->healthLossTimer + 1);
    EXPECT_EQ(player->transform().find("Range")->transform().localScale(), engine::Vec3(s, s, 1));
    EXPECT_NEAR(player->invulTimer, 0.01f - dt, 1e-6);  // may end below zero
    EXPECT_EQ(player->TelefragTimer, 0);                // never below zero
}

// The tutorial's scripted figure runs the same jump but never touches the hub, the camera or the
// singleton, and never reads touches.
TEST_F(PlayerJumpTest, AFigureThatIsNotPlayableDoesNothingPlayableOnly) {
    listen();
    std::vector<std::string> over;
    hub->OnGameOver.add([&] { over.push_back("over"); });
    auto* hud = make("HUD")->addComponent<UIManager>();
    hud->ComboText = make("Combo", &hud->gameObject())->addComponent<engine::Text>();
    hud->ComboText->text = "untouched";
    Player* demo = makePlayer(false, "Demonstrator");
    EXPECT_EQ(Player::GetPlayer, player);
    demo->transform().setPosition(engine::Vec3(2, 2, 1));
    hub->JumpCounter = 2;
    demo->ResetEverything();
    EXPECT_EQ(demo->transform().position(), engine::Vec3(2, 2, 1));  // not moved to the start
    EXPECT_EQ(hub->JumpCounter, 2);

    // A tap right next to the demonstrator moves only the playable figure.
    player->gameObject().setActive(false);
    feed(engine::InputEvent::Type::TouchDown, 0, screenOf({3, 2}));
    frame();
    EXPECT_FALSE(demo->jumping);

    demo->JumpStart({2, 4});
    EXPECT_TRUE(demo->jumping);
    int n = 0;
    while (demo->jumping && n++ < 600) frame();
    EXPECT_EQ(demo->transform().position(), engine::Vec3(2, 4, 0));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(hub->JumpCounter, 2);
    EXPECT_EQ(demo->health, 3);  // the landing is judged all the same: a miss
    EXPECT_EQ(camera->orthographicSize, 5);
    EXPECT_EQ(hud->ComboText->text, "untouched");

    engine::LogCapture log;
    demo->LoseHealth(3);
    EXPECT_TRUE(log.contains("Game over notification sent."));
    EXPECT_TRUE(over.empty());
    EXPECT_EQ(hud->ComboText->text, "untouched");
    // The playable figure's damage does reach the HUD.
    player->LoseHealth(1);
    EXPECT_EQ(hud->ComboText->text, "+0");
}

}  // namespace
