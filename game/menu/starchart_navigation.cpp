/*
 * Turns pointer, touch and wheel input into camera moves. onUpdate stores the grabbed world point,
 * then applies pinch, pan and wheel in that order, with both zooms going through the clamp in
 * Zoom. FocusCameraOn sets the main camera directly, without those limits.
 */
#include "game/menu/starchart_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace dashlight {

namespace {
constexpr float kFocusZoom = 10;

// Prefers a camera on the component's own object and falls back to the main one.
engine::Camera* cameraOf(engine::Component& c) {
    if (auto* cam = c.gameObject().getComponent<engine::Camera>()) return cam;
    return engine::Camera::main(c.world());
}
}  // namespace

void FocusCameraOn(engine::World& world, engine::Vec2 point) {
    engine::Camera* cam = engine::Camera::main(world);
    if (!cam) return;
    cam->orthographicSize = kFocusZoom;
    const float depth = cam->transform().position().z;
    cam->transform().setPosition(engine::Vec3{point.x, point.y, depth});
}

void StarchartNavigation::Zoom(float mag) {
    engine::Camera* cam = cameraOf(*this);
    if (!cam) return;
    // A NaN zoom would poison the camera for good; treat it as no change.
    if (std::isnan(mag)) mag = 0;
    // A positive mag shrinks the view, so it zooms in: size 10 with mag 7 gives 3, which a ZoomMin
    // of 5 raises to 5.
    float z = cam->orthographicSize - mag;
    // The lower limit wins when the limits cross, so the view never collapses.
    z = std::min(z, ZoomMax);
    z = std::max(z, ZoomMin);
    cam->orthographicSize = z;
}

void StarchartNavigation::onUpdate() {
    if (!NavigationEnabled) return;
    engine::Camera* cam = cameraOf(*this);
    if (!cam) return;
    const engine::Input& in = world().input();
    const engine::Vec2 screen = context().screen().size();

    if (in.pointerDown()) touchPosition = engine::Vec3(cam->screenToWorld(in.pointerPosition(), screen));

    if (in.touchCount() == 2) {
        const engine::Touch& a = in.touch(0);
        const engine::Touch& b = in.touch(1);
        const engine::Vec2 aPrev = a.position - a.deltaPosition, bPrev = b.position - b.deltaPosition;
        const float now = (a.position - b.position).length();
        const float before = (aPrev - bPrev).length();
        const float h = std::floor(screen.y * 0.5f);
        // With a screen height of 1080 and size 10, fingers spreading by 54 pixels give 54 * 10 /
        // 540 = 1, so the size becomes 9.
        if (h > 0) Zoom((now - before) * cam->orthographicSize / h);
    }

    if (in.pointerHeld()) {
        // Measured after the pinch, so the pan also makes up for the shift that zooming caused
        // under the pointer.
        const engine::Vec2 under = cam->screenToWorld(in.pointerPosition(), screen);
        const engine::Vec2 delta = touchPosition.xy() - under;
        cam->transform().translate(delta);
    }

    // Runs with a still wheel too: a mag of 0 still clamps a size set elsewhere.
    Zoom(in.axis("Mouse ScrollWheel") * ScrollWheelMultiplier);
}

}  // namespace dashlight
