#pragma once
// A circle trigger collider. Works with or without a Rigidbody on the same object (without one it
// follows its transform).
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
struct PhysicsCollider;

class Collider final : public Component {
public:
    Collider();
    ~Collider() override;

    // The collider's own radius, before the object's scale.
    float radius() const { return radius_; }
    void setRadius(float r);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    // World-space centre and radius (radius scaled by the larger of the object's x/y scale).
    Vec2 worldCenter() const;
    float worldRadius() const;
    // Whether the world point lies inside the circle (the rim counts).
    bool containsPoint(Vec2 p) const;
    // Every game collider is a trigger; kept as a flag for data files that say so. A false value
    // changes nothing: there is no collision response in this game.
    bool isTrigger = true;
    // The Rigidbody on this object or the nearest parent that has one.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void fields(Fields<Collider>& f);

private:
    friend class Physics;
    friend struct PhysicsImpl;
    PhysicsCollider* record_ = nullptr;  // while the collider is in the physics world
    float radius_ = 0.5f;
    Vec2 offset_{};
};

// Alias used by data files.
using CircleCollider = Collider;

}  // namespace engine
