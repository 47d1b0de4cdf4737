#pragma once
// A body with velocity and linear drag, no gravity. Game code sets velocity or position; the physics
// step integrates and writes the position back to the transform. Moving the transform directly
// teleports the body and keeps its velocity.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

struct PhysicsBody;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Linear drag: each step the velocity is divided by (1 + dt * drag).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float mass() const { return mass_; }
    void setMass(float m);
    // Teleports the body to p at the start of the next step; velocity is kept.
    void movePosition(Vec2 p);
    // Stops the body exactly on p in the physics step whose move would reach or pass it (velocity
    // zero from then on), however many steps a frame runs. Reaching it ends the stop; so does
    // clearStop.
    void stopAt(Vec2 p);
    void clearStop() { hasStop_ = false; }
    bool stopping() const { return hasStop_; }
    // A force in mass units per second squared, applied over the next step only.
    void addForce(Vec2 f);
    // Where the body is now (the transform's position between steps).
    Vec2 position() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void fields(Fields<Rigidbody>& f);

private:
    friend struct PhysicsImpl;
    PhysicsBody* body_ = nullptr;  // while enabled
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float mass_ = 1.0f;
    // Kept while the body is out of the physics world (disabled, or not woken yet).
    Vec2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second
    Vec2 force_{};
    bool hasMove_ = false;
    Vec2 move_{};
    bool hasStop_ = false;
    Vec2 stop_{};
};

}  // namespace engine
