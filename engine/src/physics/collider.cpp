/*
 * Describes a circle by radius and offset in object space and mirrors it as a record in the
 * physics world. Enabling creates the record from the current fields, so the setters refresh it
 * only while one exists.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;
// Leaving the physics world happens in onDisable/onDestroy, which the World always calls first.
Collider::~Collider() = default;

void Collider::setRadius(float r) {
    radius_ = r;
    if (record_) world().physics().impl().refreshShape(record_);
}

void Collider::setOffset(Vec2 o) {
    offset_ = o;
    if (record_) world().physics().impl().refreshShape(record_);
}

Vec2 Collider::worldCenter() const { return transform().transformPoint(offset_); }

float Collider::worldRadius() const {
    Vec3 s = transform().lossyScale();
    // The larger axis scale wins: radius 2 at scale (3, -1) gives 6.
    return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool Collider::containsPoint(Vec2 p) const {
    float r = worldRadius();
    // Squaring would turn a negative radius positive, so it is ruled out first.
    return r >= 0 && (p - worldCenter()).sqrLength() <= r * r;
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void Collider::onEnable() { world().physics().impl().addCollider(this); }
void Collider::onDisable() { world().physics().impl().removeCollider(this); }
// After onDisable the record is already gone; this also ends contacts still open.
void Collider::onDestroy() { world().physics().impl().colliderFreed(this); }

void Collider::fields(Fields<Collider>& f) {
    f.setter("radius", &Collider::setRadius);
    f.setter("offset", &Collider::setOffset);
    f("isTrigger", &Collider::isTrigger);
}

}  // namespace engine
