// The filler: mending toward full strength, and the dark area that opens, grows and closes with it.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "tests/game/enemies/dark_sector_fixture.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class FillerTest : public dashlight::testing::DarkSectorFixture {};

TEST_F(FillerTest, MendsEveryThreeSecondsAndFiveAfterAHurt) {
    Filler* f = makeDark<Filler>({6, 0}, 1);
    BasicEnemy* e = enemyOf(f);
    runFor(2.9);
    EXPECT_EQ(e->health, 1);
    runFor(0.2);
    EXPECT_EQ(e->health, 2);
    runFor(3.0);
    EXPECT_EQ(e->health, 3) << "one step every three seconds";

    runFor(0.5);  // the clock stands at 0.5 when the hurt comes
    e->IncrementHealth(-1);
    EXPECT_FLOAT_EQ(f->regenTimer, -2);
    runFor(4.9);
    EXPECT_EQ(e->health, 2) << "the hurt put the clock back to -2";
    runFor(0.2);
    EXPECT_EQ(e->health, 3);
}

TEST_F(FillerTest, OnlyAFillerThatCanReachEightMends) {
    Filler* f = makeDark<Filler>({6, 0}, 1);
    enemyOf(f)->maxHealth = 4;
    runFor(10);
    EXPECT_EQ(enemyOf(f)->health, 1);
    EXPECT_FLOAT_EQ(f->regenTimer, 0);
}

TEST_F(FillerTest, AreaOpensAtEightGrowsBackToItsRadiusAndClosesBelow) {
    Filler* f = makeDark<Filler>({6, 0}, 7, 2.0f);
    BasicEnemy* e = enemyOf(f);
    e->IncrementHealth(1);
    ASSERT_TRUE(areaOf(f)->activeSelf());
    EXPECT_NEAR(areaRadius(f), 0.01f, 1e-6);
    EXPECT_NEAR(graphicSize(f), 0.02f, 1e-5) << "the graphic follows the collider";

    runFor(1.0);
    EXPECT_NEAR(areaRadius(f), 1.01f, 0.02f) << "one unit of radius a second";
    EXPECT_NEAR(graphicSize(f), 2 * areaRadius(f), 1e-4);
    runFor(1.1);
    EXPECT_FLOAT_EQ(areaRadius(f), 2.0f) << "ends exactly on the radius it had";
    EXPECT_FLOAT_EQ(graphicSize(f), 4.0f);

    // The area is a territory: what looks for territories at a point inside it finds it.
    const uint32_t territory = 1u << engine::Layers::index("Territory Colliders");
    EXPECT_EQ(world->physics().overlapCircle({7.5f, 0}, 0, territory).size(), 1u);

    e->IncrementHealth(-1);
    EXPECT_FALSE(areaOf(f)->activeSelf());
    EXPECT_TRUE(world->physics().overlapCircle({7.5f, 0}, 0, territory).empty());
    EXPECT_FLOAT_EQ(areaRadius(f), 2.0f) << "closing keeps the radius for the next opening";
}

TEST_F(FillerTest, AtFullStrengthEveryMendingStepRestartsTheGrowth) {
    Filler* f = makeDark<Filler>({6, 0}, 7, 1.5f);
    BasicEnemy* e = enemyOf(f);
    e->IncrementHealth(1);
    f->regenTimer = 0;
    runFor(2.0);
    ASSERT_FLOAT_EQ(areaRadius(f), 1.5f);
    runFor(1.05);  // the step at three seconds: 9, clamped back to 8
    EXPECT_EQ(e->health, 8);
    EXPECT_TRUE(areaOf(f)->activeSelf());
    EXPECT_LT(areaRadius(f), 0.1f) << "grows again from almost nothing";
    runFor(1.6);
    EXPECT_FLOAT_EQ(areaRadius(f), 1.5f);
}

TEST_F(FillerTest, OverlappingGrowthsEndOnTheFirstGoal) {
    // A wide area still growing when the next step comes: both growths add, the later one stops at
    // the radius it found, the first carries on to the full radius.
    Filler* f = makeDark<Filler>({8, 0}, 7, 4.0f);
    BasicEnemy* e = enemyOf(f);
    e->IncrementHealth(1);
    f->regenTimer = 0;
    runFor(3.05);
    const float found = areaRadius(f);
    EXPECT_LT(found, 0.2f) << "the step at three seconds restarted the growth";
    runFor(1.3);
    EXPECT_GT(areaRadius(f), 2.5f) << "two growths at once: twice the speed";
    runFor(1.45);  // the later growth ended near 4.5 s, the first one near 5.5 s
    EXPECT_FLOAT_EQ(areaRadius(f), 4.0f);
}

TEST_F(FillerTest, AFillTimeOfZeroOrLessOpensTheAreaAtOnce) {
    for (float fillTime : {0.0f, -1.0f}) {
        SCOPED_TRACE(fillTime);
        Filler* f = makeDark<Filler>({6, 0}, 7, 2.0f);
        f->AreaFillTime = fillTime;
        enemyOf(f)->IncrementHealth(1);
        frame();
        EXPECT_FLOAT_EQ(areaRadius(f), 2.0f);
        world->destroy(&f->gameObject());
        world->flushDestroyed();
    }
}

}  // namespace
