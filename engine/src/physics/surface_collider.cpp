/*
 * Intersects rays with flat rectangles and keeps the enabled ones in PhysicsImpl::surfaces, which
 * onEnable() and onDisable() maintain. The list holds plain pointers, so a collider has to leave
 * it before it is freed.
 */
#include "physics/surface_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "physics/physics_impl.h"

namespace engine {

bool SurfaceCollider::intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec2& uv) const {
    float len = dir.length();
    // Phrased as a negation so that a NaN length is refused along with zero.
    if (!(len > 0)) return false;
    Vec3 d = dir * (1.0f / len);
    const Transform& t = transform();
    float planeZ = t.position().z;
    if (std::fabs(d.z) < 1e-9f) return false;
    float along = (planeZ - origin.z) / d.z;
    if (along < 0 || along > maxDistance) return false;
    Vec2 hit = origin.xy() + d.xy() * along;
    Vec2 local = t.inverseTransformPoint(hit);  // in the object's unscaled units
    if (std::fabs(local.x) > size.x * 0.5f || std::fabs(local.y) > size.y * 0.5f) return false;
    distance = along;
    // With size.x 4, local.x -1 gives 0.25. A zero-sized side passes the test above only at local
    // 0, and 0.5 avoids dividing by it.
    uv = {size.x != 0 ? local.x / size.x + 0.5f : 0.5f, size.y != 0 ? local.y / size.y + 0.5f : 0.5f};
    return true;
}

void SurfaceCollider::onEnable() {
    auto& list = world().physics().impl().surfaces;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void SurfaceCollider::onDisable() {
    auto& list = world().physics().impl().surfaces;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
