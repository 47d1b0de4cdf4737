#pragma once
// A circle trigger collider. Works with or without a Rigidbody on the same object (without one it
// follows its transform).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    float radius() const { return radius_; }
    void setRadius(float r);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o);
    // World-space centre and radius (radius scaled by the larger of the object's x/y scale).
    Vec2 worldCenter() const;
    float worldRadius() const;
    // Every game collider is a trigger; kept as a flag for data files that say so.
    bool isTrigger = true;
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Physics-internal.
    void* physicsHandle = nullptr;

    float radius_ = 0.5f;
    Vec2 offset_{};
};

// Alias used by data files.
using CircleCollider = Collider;

}  // namespace engine
