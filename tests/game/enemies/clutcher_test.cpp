// The chain boss: the speed rule, the head's steering, the body's spacing, closing the gap after a
// kill, the stun, and the real chain from its template: links, the end of the fight, the boss bar and
// the boss camera.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "game/enemies/clutcher.h"
#include "game/flow/game_manager.h"
#include "game/ui/ui_orientation_script.h"
#include "tests/game/player/player_fixture.h"
#include "tests/game/ui/hud_fixture.h"

using namespace dashlight;
using engine::Vec2;
using engine::Vec3;

namespace {

// The game's own templates: the chain and the effects it names.
void loadTemplates(engine::World& w) {
    std::vector<std::string> errors;
    w.templates().loadFolder(std::filesystem::path(DASHLIGHT_SOURCE_DIR) / "assets/templates", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
}

Vec2 at(const Clutcher* c) {
    return c->transform().position().xy();
}
float gap(const Clutcher* a, const Clutcher* b) {
    return Vec2::distance(at(a), at(b));
}
// Segments move to their places in the frame's updates and the head moves on in the physics steps
// after them, so a link may run long by what the head covers in a frame, never more.
void expectSpacing(const Clutcher* ahead, const Clutcher* behind, float headSpeed, size_t i) {
    const float spacing = ahead->BodyRadius + behind->BodyRadius;
    EXPECT_GE(gap(ahead, behind), spacing - 1e-4f) << "link " << i;
    EXPECT_LE(gap(ahead, behind), spacing + headSpeed * (1.0f / 50 + 1.0f / 60) + 1e-4f) << "link " << i;
}
BasicEnemy* enemyOf(const Clutcher* c) {
    return c->gameObject().getComponent<BasicEnemy>();
}
engine::Rigidbody* bodyOf(const Clutcher* c) {
    return c->gameObject().getComponent<engine::Rigidbody>();
}

// The living segments, head first, walked along the links; fails the test when a link is one-sided.
std::vector<Clutcher*> walk(engine::World& w) {
    std::vector<Clutcher*> out;
    Clutcher* head = nullptr;
    for (Clutcher* c : w.findAll<Clutcher>())
        if (c->isHead()) {
            EXPECT_EQ(head, nullptr) << "two heads";
            head = c;
        }
    for (Clutcher* c = head; c; c = c->Behind.get()) {
        if (c->Behind) {
            EXPECT_EQ(c->Behind->Ahead.get(), c) << c->gameObject().name();
        }
        out.push_back(c);
    }
    return out;
}

class ClutcherTest : public dashlight::testing::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        gm = make("GameManager")->addComponent<GameManager>();
        gm->gameState = 2;
    }

    // A chain laid out from the head at `head` straight up (the head faces down), one segment per
    // entry of `health`, each keeping `radius` to its neighbours.
    std::vector<Clutcher*> chain(Vec2 head, std::vector<int> health, float radius = 0.5f) {
        std::vector<Clutcher*> out;
        for (size_t i = 0; i < health.size(); ++i) {
            BasicEnemy* e = makeEnemy(head + Vec2(0, 2 * radius * float(i)), health[i], 0.3f,
                                      "Segment " + std::to_string(i + 1));
            e->IsBoss = true;
            e->enemyType = 4;
            e->despawnsOnPlayerLeave = false;
            Clutcher* c = e->gameObject().addComponent<Clutcher>();
            c->BodyRadius = radius;
            if (!out.empty()) {
                c->Ahead = out.back();
                out.back()->Behind = c;
            }
            out.push_back(c);
        }
        return out;
    }
    std::vector<Clutcher*> realChain(Vec2 where) {
        loadTemplates(*world);
        engine::GameObject* root = world->instantiate(engine::TemplateRef{"Clutcher"}, Vec3(where));
        EXPECT_NE(root, nullptr);
        return walk(*world);
    }
    void kill(Clutcher* c) { enemyOf(c)->IncrementHealth(-enemyOf(c)->health); }
    bool unlocked(const std::string& id) {
        const auto* a = services.achievement(id);
        return a && a->unlocked;
    }

    GameManager* gm = nullptr;
};

TEST_F(ClutcherTest, SpeedAndTurnRateGrowAsTheWholeChainWeakens) {
    struct Case {
        std::vector<int> health;
        float speed, turn;
        const char* logged;
    };
    for (const Case& c :
         {Case{{7, 7, 7, 7, 7, 7, 7}, 3, 180, "Angular velocity: 180"},
          Case{{1}, 15 - 12.0f / 49, 900 - 720.0f / 49, "Angular velocity: 885.3"},
          Case{{10, 10, 4}, 15 - 12.0f * 24 / 49, 900 - 720.0f * 24 / 49, "Angular velocity: 547.3"},
          Case{{30, 30}, 3, 180, "Angular velocity: 180"}}) {  // above full: full
        std::vector<Clutcher*> segments = chain({0, 5}, c.health);
        engine::LogCapture log;
        segments[0]->CalculateSpeed();
        EXPECT_NEAR(segments[0]->headSpeed(), c.speed, 1e-4) << c.health.size() << " segments";
        EXPECT_NEAR(segments[0]->turnRate(), c.turn, 1e-3) << c.health.size() << " segments";
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines.empty() ? "no line" : log.lines.back());
        for (Clutcher* s : segments) world->destroy(&s->gameObject());
        world->flushDestroyed();
    }
}

TEST_F(ClutcherTest, HeadTurnsTowardTheFigureNoFasterThanItsTurnRate) {
    struct Case {
        Vec2 head;     // the figure stands at the origin; a new head faces down
        float turned;  // degrees after one frame, counter-clockwise positive
    };
    // Full health: 180 degrees per second, 3 in a frame. Straight below the figure, far to either
    // side (the sign follows the side), and nearly straight on, where the head turns only the rest.
    const float nearly = std::atan2(0.1f, 5.0f) * 180 / 3.14159265f;
    for (Case c : {Case{{0, 5}, 0}, Case{{5, 0}, -3}, Case{{-5, 0}, 3}, Case{{0.1f, 5}, -nearly}}) {
        std::vector<Clutcher*> s = chain(c.head, {7, 7, 7, 7, 7, 7, 7});
        frame();
        EXPECT_NEAR(s[0]->transform().rotation(), c.turned, 1e-3) << c.head.x << "," << c.head.y;
        Vec2 want = Vec2(0, -1).rotated(c.turned) * 3;
        EXPECT_NEAR(bodyOf(s[0])->velocity().x, want.x, 1e-3);
        EXPECT_NEAR(bodyOf(s[0])->velocity().y, want.y, 1e-3);
        for (Clutcher* x : s) world->destroy(&x->gameObject());
        world->flushDestroyed();
    }
}

TEST_F(ClutcherTest, LoneSegmentChasesTheFigureAndTheBodyKeepsItsSpacingBehind) {
    Clutcher* lone = chain({6, 0}, {7})[0];
    std::vector<Clutcher*> s = chain({-6, 4}, {7, 7, 7, 7}, 0.4f);
    const float startLone = Vec2::distance(at(lone), position());
    runFor(1.5);
    EXPECT_LT(Vec2::distance(at(lone), position()), startLone - 2) << "the lone segment heads for the figure";
    for (size_t i = 1; i < s.size(); ++i) {
        expectSpacing(s[i - 1], s[i], s[0]->headSpeed(), i);
        // A body segment points at the one ahead of it.
        Vec2 toAhead = (at(s[i - 1]) - at(s[i])).normalized();
        EXPECT_GT(Vec2::dot(s[i]->facing(), toAhead), 0.99f) << i;
    }
}

TEST_F(ClutcherTest, SegmentOnTopOfTheOneAheadTakesThePlaceBehindIt) {
    std::vector<Clutcher*> s = chain({0, 5}, {7, 7});
    s[1]->transform().setPosition(Vec2(0, 5));
    s[0]->StunForDuration(10);
    frames(3);
    EXPECT_NEAR(at(s[1]).x, 0, 1e-4);
    EXPECT_NEAR(at(s[1]).y, 6, 1e-4);  // behind a head facing down: above it
}

TEST_F(ClutcherTest, KillingAMiddleSegmentClosesTheGapAtCatchUpSpeed) {
    std::vector<Clutcher*> s = chain({0, 8}, {7, 7, 7});
    kill(s[1]);
    world->flushDestroyed();
    EXPECT_EQ(s[2]->Ahead.get(), s[0]);
    EXPECT_EQ(s[0]->Behind.get(), s[2]);
    EXPECT_EQ(gm->gameState, 2) << "segments remain";
    Vec2 before = at(s[2]);
    frame();
    EXPECT_NEAR(Vec2::distance(before, at(s[2])), 30 * 1.0f / 60, 1e-4)
        << "far from its place: full catch-up speed";
    frames(6);
    EXPECT_NEAR(gap(s[0], s[2]), 1, 1e-4);
}

TEST_F(ClutcherTest, KillingTheHeadPromotesTheNextSegmentAndMovesTheMaw) {
    std::vector<Clutcher*> s = chain({5, 0}, {7, 7, 7});
    std::vector<engine::GameObject*> maw;
    for (Clutcher* c : s) {
        maw.push_back(make("Maw", &c->gameObject()));
        c->HeadMark = maw.back();
    }
    frame();
    EXPECT_TRUE(maw[0]->activeSelf());
    EXPECT_FALSE(maw[1]->activeSelf());
    kill(s[0]);
    world->flushDestroyed();
    ASSERT_TRUE(s[1]->isHead());
    frame();
    EXPECT_TRUE(maw[1]->activeSelf());
    EXPECT_FALSE(maw[2]->activeSelf());
    EXPECT_GT(bodyOf(s[1])->velocity().length(), 2.9f) << "the new head drives the chain";
    EXPECT_LT(s[1]->transform().rotation(), 0) << "and turns toward the figure on its right";
    EXPECT_EQ(s[2]->Ahead.get(), s[1]);
}

TEST_F(ClutcherTest, StunnedHeadStandsStillWhileTheBodyClosesIn) {
    std::vector<Clutcher*> s = chain({0, 6}, {7, 7});
    s[1]->transform().setPosition(Vec2(0, 9));  // two units too far back
    EXPECT_TRUE(s[0]->StunForDuration(0.5f));
    EXPECT_TRUE(s[1]->StunForDuration(0.5f));  // a stunned body segment moves as before
    const Vec2 still = at(s[0]);
    for (int i = 0; i < 25; ++i) {
        bodyOf(s[0])->setVelocity({4, 0});  // a shove does not move a stunned head
        frame();
        ASSERT_TRUE(s[0]->stunned()) << "frame " << i;
        EXPECT_EQ(at(s[0]), still) << "frame " << i;
    }
    EXPECT_NEAR(gap(s[0], s[1]), 1, 1e-4);
    frames(10);
    EXPECT_FALSE(s[0]->stunned());
    EXPECT_GT(Vec2::distance(at(s[0]), still), 0.1f) << "moving again";
}

TEST_F(ClutcherTest, OverlappingStunsEachClearTheFlagWhenTheirOwnTimeIsUp) {
    Clutcher* head = chain({0, 6}, {7})[0];
    head->StunForDuration(1);
    runFor(0.5);
    head->StunForDuration(1);
    runFor(0.45);
    EXPECT_TRUE(head->stunned());
    runFor(0.1);
    EXPECT_FALSE(head->stunned()) << "the first stun ran out";
}

TEST_F(ClutcherTest, RealChainIsOneLinkedLineAtFullStrength) {
    std::vector<Clutcher*> s = realChain({3, 3});
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.size(), world->findAll<Clutcher>().size()) << "every segment on the one line";
    int total = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const BasicEnemy* e = enemyOf(s[i]);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsBoss);
        EXPECT_EQ(e->enemyType, 4);
        EXPECT_FALSE(e->despawnsOnPlayerLeave);
        EXPECT_FALSE(e->IsMove) << "the chain steers itself";
        EXPECT_GE(int(e->enemySprites.size()), e->health) << "a sprite for its spawn-in health";
        total += e->health;
        if (i > 0) {
            EXPECT_NEAR(gap(s[i - 1], s[i]), s[i - 1]->BodyRadius + s[i]->BodyRadius, 1e-4) << i;
        }
        ASSERT_TRUE(s[i]->HeadMark) << i;
        EXPECT_EQ(s[i]->HeadMark->activeSelf(), i == 0) << i;
    }
    EXPECT_EQ(float(total), Clutcher::_maxHealth);
}

TEST_F(ClutcherTest, RealChainSnakesAfterTheFigure) {
    std::vector<Clutcher*> s = realChain({8, -6});
    frames(90);  // spawned by now
    for (int hop = 0; hop < 4; ++hop) {
        // The figure moves; the head turns after it and the body follows round the bend.
        player->transform().setPosition(Vec2(hop % 2 ? -4.0f : 4.0f, 4.0f * float(hop)));
        runFor(1.5);
    }
    const Vec2 toFigure = (position() - at(s[0])).normalized();
    EXPECT_GT(Vec2::dot(s[0]->facing(), toFigure), 0.9f) << "the head is on the figure's trail";
    for (size_t i = 1; i < s.size(); ++i) expectSpacing(s[i - 1], s[i], s[0]->headSpeed(), i);
    // Not a straight rod: the bends show in the directions of the links.
    float least = 1;
    for (size_t i = 2; i < s.size(); ++i)
        least = std::min(least, Vec2::dot((at(s[i - 1]) - at(s[i])).normalized(),
                                          (at(s[i - 2]) - at(s[i - 1])).normalized()));
    EXPECT_LT(least, 0.999f);
}

TEST_F(ClutcherTest, FightEndsWithTheLastSegmentWhicheverOrderTheyFall) {
    signedInRelease();
    std::vector<Clutcher*> s = realChain({4, 4});
    engine::GameObject* group = s[0]->transform().parent();
    ASSERT_NE(group, nullptr);
    engine::Ref<engine::GameObject> groupRef(group);
    // The middle, then the head, then the tail, then the rest from the front.
    std::vector<Clutcher*> order{s[s.size() / 2], s[0], s.back()};
    for (Clutcher* c : s)
        if (c != order[0] && c != order[1] && c != order[2]) order.push_back(c);
    const int points = gm->SkillPointTotal;
    for (size_t i = 0; i < order.size(); ++i) {
        kill(order[i]);
        frame();
        const bool last = i + 1 == order.size();
        EXPECT_EQ(gm->gameState, last ? 1 : 2) << "after " << i + 1 << " kills";
        EXPECT_EQ(unlocked("achievement_43"), last) << "after " << i + 1 << " kills";
        if (!last) {
            EXPECT_EQ(walk(*world).size(), order.size() - i - 1) << "the chain stays one line";
        }
    }
    EXPECT_EQ(gm->SkillPointTotal, points + 1);
    EXPECT_FALSE(groupRef) << "a slain chain leaves nothing behind";
}

TEST_F(ClutcherTest, BossCameraLooksAtTheMiddleOfTheRealChain) {
    std::vector<Clutcher*> s = realChain({2, 5});
    kill(s.back());  // a shorter chain: the middle of the living segments
    world->flushDestroyed();
    s.pop_back();
    Vec2 mid{0, 0};
    for (Clutcher* c : s) mid += at(c);
    mid = mid / float(s.size());
    // No orientation script in this world: landscape, the base size is the default size.
    ASSERT_EQ(UIOrientationScript::UIOS, nullptr);
    player->defaultOrthSize = 5;
    player->camLockonDistance = 100;
    player->SetCameraDistance();
    const float e = 0.5f * 5 * 100 / Player::JumpDistance;
    EXPECT_NEAR((player->bossOrthSize - e) * 100 / e, Vec2::distance(mid, position()), 1e-3);
}

class ClutcherBarTest : public dashlight::testing::HudTest {};

TEST_F(ClutcherBarTest, BarSumsTheLivingSegmentsOfTheRealChain) {
    loadTemplates(*world);
    world->instantiate(engine::TemplateRef{"Clutcher"}, Vec3(0, 0, 0));
    std::vector<Clutcher*> s = world->findAll<Clutcher>();
    ASSERT_GE(s.size(), 2u);
    auto fill = [this] { return hud->BossHealthBarImages[0]->fillAmount; };
    hud->UpdateBossData(4);
    EXPECT_NEAR(fill(), 1, 1e-6);
    EXPECT_TRUE(hud->BossHealthBars[1]->activeSelf());
    const int total = int(Clutcher::_maxHealth);
    enemyOf(s[1])->IncrementHealth(-1);  // a segment's hit refreshes the bar itself
    EXPECT_NEAR(fill(), float(total - 1) / total, 1e-6);
    const int rest = enemyOf(s[0])->health;
    enemyOf(s[0])->IncrementHealth(-rest);
    EXPECT_NEAR(fill(), float(total - 1 - rest) / total, 1e-6);
    world->flushDestroyed();
    hud->UpdateBossData(4);
    EXPECT_NEAR(fill(), float(total - 1 - rest) / total, 1e-6) << "the dead segment is gone from the sum";
}

}  // namespace
