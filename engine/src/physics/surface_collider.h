#pragma once
// A flat 3D collider: a rectangle in the plane z = the object's z, size (before scale) centred on the
// object and turned with it. It takes no part in trigger contacts; 3D rays hit it and read the
// texture coordinate under the hit, (0, 0) at the rectangle's lower-left corner and (1, 1) at its
// upper-right (seen from the camera, looking along +z).
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

class SurfaceCollider final : public Component {
public:
    Vec2 size{1, 1};

    // Where a ray from origin along dir (any length) first meets the rectangle within maxDistance:
    // the distance along the normalised direction and the texture coordinate. False on a miss,
    // including a ray that runs in the plane.
    bool intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec2& uv) const;

    void onEnable() override;
    void onDisable() override;

    static void fields(Fields<SurfaceCollider>& f) { f("size", &SurfaceCollider::size); }
};

}  // namespace engine
