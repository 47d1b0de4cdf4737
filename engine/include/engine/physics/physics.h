#pragma once
// The Box2D bridge. A world without gravity; every game collider is a trigger (sensor).
//
// Contacts are worked out after each fixed step from where the bodies ended up, and delivered after
// the step to every enabled component of both objects, in this order:
//   - ends, then begins, then stays; within each group by the two colliders' creation order;
//   - begin on the first step two colliders overlap, stay on every later step while they still do
//     (not on the step of the begin), end on the first step they no longer do;
//   - a side only hears the end of a contact whose begin it heard.
// A collider that is disabled, deactivated or destroyed while touching leaves its contacts: the other
// side hears the end at the next delivery (or, if the collider is freed before that, as it is
// destroyed), the leaving side hears nothing. Colliders of destroyed objects take no part in contacts
// or queries from the moment destroy() is called.
//
// Queries see the transforms as they are now, and return colliders in a stable order. The records
// the queries return (CastHit, RaycastHit3D) are kept with them.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layers.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
struct PhysicsImpl;

class SurfaceCollider;

// A 3D ray's hit on a SurfaceCollider.
struct RaycastHit3D {
    SurfaceCollider* collider = nullptr;
    Vec3 point;
    float distance = 0;
    Vec2 textureCoord;
};

struct CastHit {
    Collider* collider = nullptr;
    float distance = 0;  // along the cast, from the start
    Vec2 point;          // centre of the cast circle at first touch
};

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // One fixed step: transforms moved by game code are pushed to the bodies, the world steps,
    // bodies write their positions back, then the step's contacts are delivered.
    void step(float dt);

    // Colliders whose circle overlaps the given circle (radius <= 0: the point itself), in creation
    // order. Only enabled colliders on active objects; layerMask filters by object layer.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius, uint32_t layerMask = Layers::kAll) const;
    // The first collider (creation order) containing p.
    Collider* overlapPoint(Vec2 p, uint32_t layerMask = Layers::kAll) const;
    // A circle of the given radius swept from origin along direction for distance: every collider it
    // touches, nearest first (ties in creation order). Colliders that already overlap the circle at the
    // origin are hits at distance 0.
    std::vector<CastHit> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    uint32_t layerMask = Layers::kAll) const;

    // A 3D ray against the flat 3D colliders (SurfaceCollider) on active objects: the nearest hit
    // within maxDistance (ties: the collider enabled first), or false.
    bool raycast3D(Vec3 origin, Vec3 direction, RaycastHit3D& hit, float maxDistance = 1e9f,
                   uint32_t layerMask = Layers::kAll) const;

    // Which layers generate contacts with which (all pairs by default). Queries ignore this; they
    // take a mask.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Counts for tests and benchmarks.
    size_t bodyCount() const;
    size_t contactCount() const;  // pairs touching after the last step

    PhysicsImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsImpl> impl_;
};

// Registers CircleCollider, Rigidbody and SurfaceCollider with the type registry.
void registerPhysicsTypes();

}  // namespace engine
