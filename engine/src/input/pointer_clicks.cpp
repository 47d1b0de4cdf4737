/*
 * Turns a press and a release over the same collider into onPointerClick calls on its object's
 * components. The press stores the collider in pressed_; the release clears it, looks again at the
 * pointer's position and drops the click if the pointer was canceled or another collider is found.
 */
#include "engine/input/pointer_clicks.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

#include <vector>

namespace engine {

namespace {
Collider* topColliderAt(World& world, Vec2 screen) {
    Camera* cam = Camera::main(world);
    if (!cam) return nullptr;
    Vec2 p = cam->screenToWorld(screen);
    auto hits = world.physics().overlapCircle(p, 0);
    return hits.empty() ? nullptr : hits.back();
}
}  // namespace

void PointerClicks::update(World& world) {
    Input& in = world.input();
    if (in.pointerDown()) pressed_ = topColliderAt(world, in.pointerPosition());
    if (!in.pointerUp()) return;
    Collider* down = pressed_.get();
    pressed_.reset();
    if (!down || in.pointerCanceled() || topColliderAt(world, in.pointerPosition()) != down) return;
    GameObject& obj = down->gameObject();
    // A handler may change the component list, so the loop walks its own refs.
    std::vector<Ref<Component>> listeners;
    for (const auto& c : obj.components()) listeners.emplace_back(c.get());
    for (auto& r : listeners)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->onPointerClick();
}

}  // namespace engine
