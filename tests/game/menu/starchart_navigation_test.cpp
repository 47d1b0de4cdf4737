// Moving over the starchart with the camera: the zoom limits hold every frame, drags keep the
// grabbed point under the pointer, pinches zoom only with exactly two moving touches, and a tap on
// an icon focuses even while navigation is off.
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/menu/starchart_navigation.h"
#include "game/menu/tap_to_focus_script.h"

using namespace engine;
using dashlight::StarchartNavigation;

namespace {

// Each test feeds input events, runs a frame so that the navigation acts on them, then reads the
// camera's size and position. The fixture fixes the screen at 1280x720 and the starting zoom at
// 10, which the expected numbers depend on. Every test gets its own world, so changed limits and
// held buttons don't carry over.
class NavigationTest : public ::testing::Test {
  protected:
    World world;
    Camera* cam = nullptr;
    StarchartNavigation* nav = nullptr;

    void SetUp() override {
        world.context().screen().set({1280, 720});
        GameObject* o = world.createObject("Main Camera");
        o->setTag("MainCamera");
        // Dragging and focusing must change x and y only, so later checks expect this depth of -10
        // back.
        o->transform().setPosition(Vec3{0, 0, -10});
        cam = o->addComponent<Camera>();
        cam->orthographicSize = 10;
        nav = o->addComponent<StarchartNavigation>();
    }
    void event(InputEvent::Type type, int id, Vec2 at, float amount = 0) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.position = at;
        e.amount = amount;
        world.input().feed(e);
    }
    void frame() { world.frame(1.0 / 60); }
};

TEST_F(NavigationTest, TheZoomIsHeldWithinItsLimitsEveryFrameEvenWithoutInput) {
    cam->orthographicSize = 3;  // what the menu sets for a single record
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    nav->ZoomMax = 8;
    cam->orthographicSize = 30;
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
    // No frame runs after this call, so Zoom itself has to apply the limit. A negative amount
    // zooms out, which would push the size past 8.
    nav->Zoom(-100);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
}

TEST_F(NavigationTest, DraggingKeepsTheGrabbedPointUnderThePointer) {
    const Vec2 from{400, 300}, to{700, 500};
    // Taken before the camera moves; the same world point must be under the pointer when the drag
    // ends.
    const Vec2 grabbed = cam->screenToWorld(from);
    event(InputEvent::Type::MouseMove, 0, from);
    event(InputEvent::Type::MouseDown, 0, from);
    frame();
    event(InputEvent::Type::MouseMove, 0, {550, 400});
    frame();
    event(InputEvent::Type::MouseMove, 0, to);
    frame();
    const Vec2 under = cam->screenToWorld(to);
    EXPECT_NEAR(under.x, grabbed.x, 1e-3);
    EXPECT_NEAR(under.y, grabbed.y, 1e-3);
    EXPECT_FLOAT_EQ(cam->transform().position().z, -10);
}

TEST_F(NavigationTest, ScrollingZoomsByTheWheelTimesItsMultiplier) {
    // Starting at 30 keeps both results clear of the lower limit of 5: 30 - 1 * 10 = 20, then 20 +
    // 0.5 * 10 = 25.
    cam->orthographicSize = 30;
    event(InputEvent::Type::Scroll, 0, {}, 1);
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 20) << "away from the user zooms in";
    event(InputEvent::Type::Scroll, 0, {}, -0.5f);
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 25);
}

TEST_F(NavigationTest, OnlyTwoTouchesThatMoveApartOrTogetherZoom) {
    event(InputEvent::Type::TouchDown, 1, {600, 360});
    event(InputEvent::Type::TouchDown, 2, {700, 360});
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10) << "both fingers still";
    event(InputEvent::Type::TouchMove, 2, {800, 360});
    frame();
    // Spread from 100 to 200 window units over half a 720-unit-high view at zoom 10.
    EXPECT_NEAR(cam->orthographicSize, 10 - 100.0f * 10 / 360, 1e-4);

    const float before = cam->orthographicSize;
    // The third finger gets a frame of its own, so the next one sees three touches already down.
    // Touches 1 and 2 then spread from 200 to 300 apart, which would zoom if the third were
    // ignored.
    event(InputEvent::Type::TouchDown, 3, {300, 300});
    frame();
    event(InputEvent::Type::TouchMove, 2, {900, 360});
    event(InputEvent::Type::TouchMove, 3, {200, 300});
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, before) << "three touches do not zoom";
}

TEST_F(NavigationTest, SwitchedOffNothingMovesTheCameraButATapStillFocuses) {
    nav->NavigationEnabled = false;
    // A minimum of 20 lets the size of 30 stand but lies above the focus size of 10, so the checks
    // below can tell whether a limit was applied.
    nav->ZoomMin = 20;
    cam->orthographicSize = 30;
    event(InputEvent::Type::MouseMove, 0, {100, 100});
    event(InputEvent::Type::MouseDown, 0, {100, 100});
    frame();
    event(InputEvent::Type::MouseMove, 0, {900, 600});
    event(InputEvent::Type::Scroll, 0, {}, 3);
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 30);
    EXPECT_EQ(cam->transform().position(), Vec3(0, 0, -10));

    GameObject* icon = world.createObject("Icon");
    icon->transform().setPosition(Vec3{7, -3, 0});
    // The click handler is called directly, so no pointer event or hit test is involved.
    icon->addComponent<dashlight::TapToFocusScript>()->onPointerClick();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10) << "focus ignores the limits";
    EXPECT_EQ(cam->transform().position(), Vec3(7, -3, -10));
    // The per-frame limit must rest too while navigation is off, or this frame would raise 10 to
    // 20.
    frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
}

}  // namespace
