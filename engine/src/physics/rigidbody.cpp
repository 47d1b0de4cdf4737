/*
 * Holds a body's motion state between physics steps. The velocity, drag and mass setters only
 * store their values, and addForce() adds to a running sum. A requested position waits in move_
 * while body_ is set, and position() already answers with it. Enabling attaches the component to
 * PhysicsImpl; disabling and destroying both go through the same detach.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "physics/physics_impl.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

Vec2 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::setVelocity(Vec2 v) { velocity_ = v; }
void Rigidbody::setDrag(float d) { drag_ = d; }
void Rigidbody::setAngularDrag(float d) { angularDrag_ = d; }
float Rigidbody::angularVelocity() const { return angularVelocity_; }
void Rigidbody::setAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }
void Rigidbody::setMass(float m) { mass_ = m; }

void Rigidbody::movePosition(Vec2 p) {
    // Without a body_ the move is not queued: the transform changes at once.
    if (!body_) {
        transform().setPosition(p);
        return;
    }
    hasMove_ = true;
    move_ = p;
}

void Rigidbody::stopAt(Vec2 p) {
    hasStop_ = true;
    stop_ = p;
}

void Rigidbody::addForce(Vec2 f) { force_ += f; }

Vec2 Rigidbody::position() const {
    // After movePosition({3, 0}) from (1, 0), callers read (3, 0) even while the transform still
    // says (1, 0).
    if (body_ && hasMove_) return move_;
    return transform().position().xy();
}

void Rigidbody::onEnable() { world().physics().impl().attachRigidbody(this); }
void Rigidbody::onDisable() { world().physics().impl().detachRigidbody(this); }
void Rigidbody::onDestroy() { world().physics().impl().detachRigidbody(this); }

void Rigidbody::fields(Fields<Rigidbody>& f) {
    f.setter("drag", &Rigidbody::setDrag);
    f.setter("angularDrag", &Rigidbody::setAngularDrag);
    f.setter("mass", &Rigidbody::setMass);
    f.setter("velocity", &Rigidbody::setVelocity);
    f.setter("angularVelocity", &Rigidbody::setAngularVelocity);
}

}  // namespace engine
