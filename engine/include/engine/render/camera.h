#pragma once
// An orthographic camera looking down the z axis. orthographicSize is half the view height in world
// units; the width follows the screen's aspect. Screen points are in window units, origin top-left,
// y down (as input reports them); world points have y up.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.02f, 0.025f, 0.06f, 1};
    // Where the view centres, from the camera's position, in world units: lets the game frame its
    // subject off the screen's middle (beside a HUD) while the camera itself keeps to the subject.
    // Taps map through it, as they must to land where the player sees.
    Vec2 viewOffset;
    // A jolt that is only seen: drawing adds it, taps and the view rectangle ignore it, so a shake
    // never moves what a tap reaches.
    Vec2 shakeOffset;

    static void fields(Fields<Camera>& f) {
        f("orthographicSize", &Camera::orthographicSize);
        f("backgroundColor", &Camera::backgroundColor);
    }

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main(const World& world);

    Vec2 screenToWorld(Vec2 screen, Vec2 windowSize) const;
    Vec2 worldToScreen(Vec2 world, Vec2 windowSize) const;
    // At the current screen size.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // Viewport points: 0..1 across the view, y up.
    Vec2 viewportToWorld(Vec2 viewport, Vec2 windowSize) const;
    Vec2 worldToViewport(Vec2 world, Vec2 windowSize) const;

    // The point the view centres on (position plus viewOffset), and the one drawing uses (plus the
    // shake).
    Vec2 viewCenter() const;
    Vec2 drawCenter() const { return viewCenter() + shakeOffset; }

    // Window units per world unit.
    float unitsPerWorldUnit(Vec2 windowSize) const;
    // The world rectangle in view (x, y is the bottom-left corner).
    Rect viewRect(Vec2 windowSize) const;
};

}  // namespace engine
