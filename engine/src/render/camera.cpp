/*
 * Converts between world positions, window positions and viewport fractions for an orthographic
 * camera. The conversions share viewCenter() and one scale, and flip y because it grows upwards in
 * the world and the viewport but downwards in the window.
 */
#include "engine/render/camera.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace engine {

Camera* Camera::main(const World& world) {
    auto cams = world.findAll<Camera>();
    // An enabled camera tagged MainCamera wins; otherwise the first enabled one serves, and with
    // none the result is null.
    for (Camera* c : cams)
        if (c->enabled() && c->gameObject().compareTag("MainCamera")) return c;
    for (Camera* c : cams)
        if (c->enabled()) return c;
    return nullptr;
}

Vec2 Camera::viewCenter() const {
    return gameObject().transform().position().xy() + viewOffset;
}

float Camera::unitsPerWorldUnit(Vec2 windowSize) const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // orthographicSize is half the visible height: size 5 in a window 720 high gives 72 window
    // units per world unit.
    return windowSize.y / (2 * size);
}

Vec2 Camera::screenToWorld(Vec2 screen, Vec2 windowSize) const {
    float k = unitsPerWorldUnit(windowSize);
    Vec2 c = viewCenter();
    // In a 1280x720 window at scale 72 with the view centred on (0, 0), screen (1000, 360) maps to
    // world (5, 0).
    return {c.x + (screen.x - windowSize.x * 0.5f) / k, c.y + (windowSize.y * 0.5f - screen.y) / k};
}

Vec2 Camera::worldToScreen(Vec2 world, Vec2 windowSize) const {
    float k = unitsPerWorldUnit(windowSize);
    Vec2 c = viewCenter();
    return {windowSize.x * 0.5f + (world.x - c.x) * k, windowSize.y * 0.5f - (world.y - c.y) * k};
}

Vec2 Camera::screenToWorld(Vec2 screen) const {
    return screenToWorld(screen, context().screen().size());
}
Vec2 Camera::worldToScreen(Vec2 world) const {
    return worldToScreen(world, context().screen().size());
}

Vec2 Camera::viewportToWorld(Vec2 v, Vec2 windowSize) const {
    // Viewport (0, 0) is the bottom left corner and (1, 1) the top right.
    return screenToWorld({v.x * windowSize.x, (1 - v.y) * windowSize.y}, windowSize);
}

Vec2 Camera::worldToViewport(Vec2 world, Vec2 windowSize) const {
    Vec2 s = worldToScreen(world, windowSize);
    return {s.x / windowSize.x, 1 - s.y / windowSize.y};
}

Rect Camera::viewRect(Vec2 windowSize) const {
    float k = unitsPerWorldUnit(windowSize);
    Vec2 c = viewCenter();
    float hw = windowSize.x * 0.5f / k, hh = windowSize.y * 0.5f / k;
    return {c.x - hw, c.y - hh, hw * 2, hh * 2};
}

}  // namespace engine
