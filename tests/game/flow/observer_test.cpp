// The notification hub: the chain-dash slow motion at every jump end, the moments that change
// nothing, and the game-over listeners running while the run is still on.
#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "game/flow/game_manager.h"
#include "game/flow/observer.h"
#include "game/player/player.h"
#include "game/support/game_world.h"

using namespace dashlight;
using dashlight::testing::GameWorldTest;

namespace {
// Checks how the hub turns Notify calls into listener calls, a new time scale or a changed game
// state. The fixture puts a fresh hub and Player into the world for each test, and the chain
// reaches the hub through that Player without being passed to Notify. The time scale belongs to
// the world, so the tests preset it there and read it back.
class ObserverTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        hub = make("Observer")->addComponent<Observer>();
        player = make("Player")->addComponent<Player>();
    }
    Observer* hub = nullptr;
    Player* player = nullptr;
};
}  // namespace

TEST_F(ObserverTest, JumpEndSetsTheSlowMotionFromTheChain) {
    // From chain 1 on, the scale is 0.66 - 0.0165 * chain, so 10 gives 0.495. It stops falling at
    // 0.33, which 20 reaches and 35 keeps. Chain 0 stands apart with full speed, not 0.66.
    struct Case {
        int chain;
        float scale;
    } cases[] = {{0, 1.0f}, {1, 0.6435f}, {10, 0.495f}, {20, 0.33f}, {35, 0.33f}};
    for (const Case& c : cases) {
        // 0.5 matches none of the expected scales, so a Notify that left the time alone would fail
        // every case.
        world->time().timeScale = 0.5;
        player->chainCombo = c.chain;
        engine::LogCapture log;
        hub->Notify(Notifications::JumpEnd);
        EXPECT_NEAR(world->time().timeScale, c.scale, 1e-5) << "chain " << c.chain;
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NEAR(std::stod(log.lines.back()), c.scale, 1e-5);  // a plain number in the log
    }
}

TEST_F(ObserverTest, ListenersRunInTheirMomentAndDamageChangesNothing) {
    std::vector<std::string> heard;
    hub->OnJumpStart.add([&] { heard.push_back("start"); });
    hub->OnJumpEnd.add([&] { heard.push_back("end"); });
    hub->OnKill.add([&] { heard.push_back("kill"); });
    hub->OnGameOver.add([&] { heard.push_back("over"); });
    world->time().timeScale = 0.7;
    hub->Notify(Notifications::TakeDamage);
    hub->Notify(Notifications::HealthPickup);
    hub->Notify(static_cast<Notifications>(42));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(world->time().timeScale, 0.7);
    hub->Notify(Notifications::JumpStart);
    hub->Notify(Notifications::Kill);
    hub->Notify(Notifications::JumpEnd);
    // The order is that of the Notify calls, not of registration, where end came before kill.
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "kill", "end"}));
}

TEST_F(ObserverTest, GameOverListenersStillSeeTheRunBeforeItEnds) {
    GameManager* gm = make("GameManager")->addComponent<GameManager>();
    gm->gameState = 2;
    // -1 makes a listener that never ran fail as well.
    int seen = -1;
    hub->OnGameOver.add([&] { seen = gm->gameState; });
    hub->Notify(Notifications::GameOver);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(gm->gameState, 0);
}
