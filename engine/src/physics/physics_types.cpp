/*
 * Registers the three physics components with the type registry by string name; the class Collider
 * is known there as "CircleCollider", not by its class name.
 */
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "physics/surface_collider.h"

namespace engine {

void registerPhysicsTypes() {
    TypeRegistry::instance().addComponent<Collider>("CircleCollider");
    TypeRegistry::instance().addComponent<Rigidbody>("Rigidbody");
    TypeRegistry::instance().addComponent<SurfaceCollider>("SurfaceCollider");
}

}  // namespace engine
