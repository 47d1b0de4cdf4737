#include "game/upgrades/radar.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace dashlight {

void Radar::onStart() {
    // Hidden until a target is found.
    if (!targetObject) show(false);
}

engine::GameObject* Radar::target() const {
    return targetObject.get();
}

engine::Vec2 Radar::centre() const {
    const engine::GameObject* parent = transform().parent();
    return parent ? parent->transform().position().xy() : transform().position().xy();
}

void Radar::show(bool on) {
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) sprite->setEnabled(on);
}

void Radar::Retarget() {
    targetObject.reset();
    const engine::Vec2 from = centre();
    float best = 0;
    for (engine::GameObject* o : world().findAllWithTag(TargetTag)) {
        const float d = engine::Vec2::distance(o->transform().position().xy(), from);
        // A later object wins only when strictly nearer.
        if (!targetObject || d < best) {
            targetObject = o;
            best = d;
        }
    }
    show(static_cast<bool>(targetObject));
}

void Radar::onUpdate() {
    engine::GameObject* target = targetObject.get();
    // A target that went stops the turning; the pointer stays as it is until the next retarget.
    if (!target || target->destroyed()) return;
    const engine::Vec2 c = centre();
    const engine::Vec2 from = transform().position().xy() - c;
    const engine::Vec2 to = target->transform().position().xy() - c;
    const float a = engine::Vec2::signedAngle(from, to);
    if (std::abs(a) <= restAngle) return;
    // The turn eases in: the angular speed is the remaining angle per second.
    const float step = std::abs(a) * world().time().dt();
    transform().rotateAround(c, a > 0 ? step : -step);
}

}  // namespace dashlight
