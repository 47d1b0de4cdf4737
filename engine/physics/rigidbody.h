#pragma once
// A body with velocity and linear drag, no gravity. Game code sets velocity or position; the physics
// step integrates and writes the position back to the transform.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // Moves the body to p at the next step (like a kinematic move).
    void movePosition(Vec2 p);
    void addForce(Vec2 f);
    Vec2 position() const;
    float mass = 1.0f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void* physicsHandle = nullptr;
    float drag_ = 0;
    Vec2 pendingVelocity_{};
    float pendingAngular_ = 0;
};

}  // namespace engine
