/*
 * Checks that the orthographic camera converts consistently between window pixels and world units,
 * and which camera counts as the main one. CameraTest repeats its checks for each View, from a
 * one-pixel window to landscape and portrait sizes. Camera::main is tested by switching the
 * candidates off one after another.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

using namespace engine;

namespace {

struct View {
    Vec2 window;
    float size;  // orthographic
    Vec2 at;     // camera position
};

class CameraTest : public ::testing::TestWithParam<View> {};

TEST_P(CameraTest, ScreenAndWorldRoundTrip) {
    World w;
    const View v = GetParam();
    GameObject* o = w.createObject("Cam");
    o->transform().setPosition(Vec3(v.at, -10));
    auto* cam = o->addComponent<Camera>();
    cam->orthographicSize = v.size;

    // The centre of the window is the camera's position, and the top edge is size units above it.
    Vec2 c = cam->screenToWorld(v.window * 0.5f, v.window);
    EXPECT_NEAR(c.x, v.at.x, 1e-4);
    EXPECT_NEAR(c.y, v.at.y, 1e-4);
    Vec2 topLeft = cam->screenToWorld({0, 0}, v.window);
    // The half width follows the window's aspect: size 5 in a 1280 by 720 window gives about 8.89
    // units.
    float halfW = v.size * v.window.x / v.window.y;
    EXPECT_NEAR(topLeft.x, v.at.x - halfW, 1e-3);
    EXPECT_NEAR(topLeft.y, v.at.y + v.size, 1e-3);

    for (Vec2 s : {Vec2{0, 0}, Vec2{v.window.x, v.window.y}, Vec2{13.5f, v.window.y - 7}, Vec2{v.window.x * 0.3f, 2}}) {
        Vec2 back = cam->worldToScreen(cam->screenToWorld(s, v.window), v.window);
        EXPECT_NEAR(back.x, s.x, 1e-2);
        EXPECT_NEAR(back.y, s.y, 1e-2);
    }
    // The opposite direction, which must also hold for points outside the visible area, such as
    // (-40, 12) at size 5.
    for (Vec2 p : {Vec2{0, 0}, Vec2{3.25f, -1.5f}, Vec2{-40, 12}}) {
        Vec2 back = cam->screenToWorld(cam->worldToScreen(p, v.window), v.window);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // World y is up, screen y is down.
    EXPECT_LT(cam->worldToScreen(v.at + Vec2(0, 1), v.window).y, v.window.y * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraTest,
                         ::testing::Values(View{{1280, 720}, 5, {0, 0}}, View{{720, 1280}, 5, {0, 0}},
                                           View{{390, 844}, 8.5f, {3, -2}}, View{{2560, 1440}, 2, {-100, 50}},
                                           View{{1, 1}, 0.5f, {0, 0}}, View{{1920, 1080}, 30, {0.5f, 0.25f}}));

TEST(Camera, MainPrefersTheTaggedEnabledCamera) {
    World w;
    auto* first = w.createObject("A")->addComponent<Camera>();
    GameObject* tagged = w.createObject("B");
    tagged->setTag("MainCamera");
    auto* main = tagged->addComponent<Camera>();
    EXPECT_EQ(Camera::main(w), main);
    // The tag gives preference, not exclusivity: once the tagged camera is disabled, the untagged
    // one is returned.
    main->setEnabled(false);
    EXPECT_EQ(Camera::main(w), first);
    // With the last enabled camera's object inactive no candidate is left, and the result is null.
    first->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(w), nullptr);
}

}  // namespace
