// The radars and the detector: a radar picks the nearest object of its tag as seen from its parent,
// shows itself only with a target, turns about its parent toward the target at the remaining angle
// per second and rests within 5 degrees; the detector retargets every radar, only when owned.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/support/game_world.h"
#include "game/upgrades/detector.h"
#include "game/upgrades/radar.h"

using namespace dashlight;
using engine::Vec2;

namespace {

class RadarTest : public dashlight::testing::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        figure = make("Figure");
        radar = makeRadar("Star");
        frame();
    }
    // A pointer one unit above the figure, with its sprite shown as the scene data may leave it.
    Radar* makeRadar(const std::string& tag) {
        engine::GameObject* o = make("Radar " + tag, figure);
        o->transform().setLocalPosition({0, 1, 0});
        world->beginBatch();
        o->addComponent<engine::SpriteRenderer>();
        Radar* r = o->addComponent<Radar>();
        r->TargetTag = tag;
        world->endBatch();
        return r;
    }
    engine::GameObject* tagged(const std::string& tag, Vec2 at) {
        engine::GameObject* o = make(tag);
        o->setTag(tag);
        o->transform().setPosition(engine::Vec3(at));
        return o;
    }
    bool shown(Radar* r) const { return r->gameObject().getComponent<engine::SpriteRenderer>()->enabled(); }
    Vec2 offset(Radar* r) const {
        return r->transform().position().xy() - figure->transform().position().xy();
    }
    float angleTo(Radar* r, engine::GameObject* target) const {
        Vec2 c = figure->transform().position().xy();
        return Vec2::signedAngle(offset(r), target->transform().position().xy() - c);
    }

    engine::GameObject* figure = nullptr;
    Radar* radar = nullptr;
};

TEST_F(RadarTest, PicksTheNearestToItsParentTheFirstOnATieAndOnlyActiveOnesOfItsTag) {
    EXPECT_FALSE(shown(radar)) << "hidden until it has a target";
    tagged("Star", {0, 2.5f});  // nearest to the pointer itself, not to the figure
    engine::GameObject* first = tagged("Star", {-2, 0});
    tagged("Star", {0, -2});  // as near as the one before it
    tagged("Star", {0.5f, 0})->setActive(false);
    tagged("Enemy", {0.3f, 0});
    radar->Retarget();
    EXPECT_EQ(radar->target(), first);
    EXPECT_TRUE(shown(radar));
}

TEST_F(RadarTest, WithNothingToPointAtItHidesAndStaysStill) {
    tagged("Enemy", {1, 0});
    radar->Retarget();
    EXPECT_EQ(radar->target(), nullptr);
    EXPECT_FALSE(shown(radar));
    runFor(1);
    EXPECT_EQ(offset(radar), Vec2(0, 1));

    // A radar that had a target and finds none on the next look goes dark.
    engine::GameObject* star = tagged("Star", {1, 0});
    radar->Retarget();
    EXPECT_TRUE(shown(radar));
    world->destroy(star);
    frame();
    radar->Retarget();
    EXPECT_FALSE(shown(radar));
}

TEST_F(RadarTest, TurnsAboutItsParentAtTheRemainingAnglePerSecondAndRestsWithinFiveDegrees) {
    figure->transform().setPosition(engine::Vec3(3, -1, 0));
    engine::GameObject* star = tagged("Star", {4, -1});  // a quarter turn clockwise from the pointer
    radar->Retarget();
    frame();
    const float step = 90 * static_cast<float>(kFrame);
    const Vec2 expected = Vec2(0, 1).rotated(-step);
    EXPECT_NEAR(offset(radar).x, expected.x, 1e-4);
    EXPECT_NEAR(offset(radar).y, expected.y, 1e-4);
    EXPECT_NEAR(radar->transform().rotation(), -step, 1e-3) << "it turns as it circles";
    EXPECT_NEAR(offset(radar).length(), 1, 1e-4);

    runFor(10);
    const float rest = angleTo(radar, star);
    EXPECT_LE(std::abs(rest), Radar::restAngle);
    EXPECT_GT(std::abs(rest), Radar::restAngle - 0.5f) << "it stops at the edge of the rest angle";
    const Vec2 still = offset(radar);
    runFor(1);
    EXPECT_EQ(offset(radar), still);

    // The target flips to the other side: it turns the other way, counter-clockwise.
    star->transform().setPosition(engine::Vec3(2, -1, 0));
    frame();
    EXPECT_GT(Vec2::signedAngle(still, offset(radar)), 0);
}

TEST_F(RadarTest, AGoneTargetStopsTheTurnButTheRadarStaysShownUntilTheNextLook) {
    engine::GameObject* star = tagged("Star", {-3, 0});
    radar->Retarget();
    frames(5);
    world->destroy(star);
    frame();
    const Vec2 at = offset(radar);
    runFor(1);
    EXPECT_EQ(offset(radar), at);
    EXPECT_TRUE(shown(radar));

    // It still follows its parent around.
    figure->transform().setPosition(engine::Vec3(5, 5, 0));
    EXPECT_NEAR(offset(radar).x, at.x, 1e-5);
    EXPECT_NEAR(offset(radar).y, at.y, 1e-5);
}

TEST_F(RadarTest, TheDetectorRetargetsEveryRadarOnlyWhenOwnedAndThenTellsItsListeners) {
    Radar* enemies = makeRadar("Enemy");
    frame();
    engine::GameObject* star = tagged("Star", {2, 0});
    engine::GameObject* enemy = tagged("Enemy", {-2, 0});
    Detector detector;
    bool sawTargets = false;
    int told = 0;
    detector.addOnExecution([&] {
        ++told;
        sawTargets = radar->target() == star && enemies->target() == enemy;
    });

    detector.Unlocked = false;
    detector.Execute(*world);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(radar->target(), nullptr);
    EXPECT_FALSE(shown(radar));
    EXPECT_FALSE(shown(enemies));

    detector.Unlocked = true;
    detector.Execute(*world);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(sawTargets) << "the listeners run after the retargeting";
    EXPECT_TRUE(shown(radar));
    EXPECT_TRUE(shown(enemies));
}

}  // namespace
