/*
 * Stateless rules for a dash: the reach shapes the speed curve, and steering turns that speed into
 * a velocity plus a stop point on the body.
 */
#include "game/player/dash_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"

namespace dashlight {

float DashMotion::reach(float jumpDistance, float healthLossTimer) {
    float j = jumpDistance;
    if (healthLossTimer > 0) j /= 1.0f + healthLossTimer;
    return j;
}

float DashMotion::speed(float distance, float reach, int chainCombo) {
    float factor = initialSpeed + deltaSpeed * static_cast<float>(chainCombo - 1);
    // With factor 25, a full reach away gives 25 * atan(2), about 27.7; a reach of zero skips the
    // division and leaves the floor.
    float curve = reach > 0 ? factor * std::atan(2.0f * distance / reach) : 0.0f;
    return std::max(minimumSpeed, curve);
}

void DashMotion::steer(engine::Rigidbody& body, engine::Vec2 from, engine::Vec2 target, float speed) {
    engine::Vec2 toTarget = target - from;
    body.setVelocity(toTarget.normalized() * speed);
    if (toTarget.length() < arrivalDistance) {
        body.clearStop();
        return;
    }
    body.stopAt(target);
}

bool DashMotion::arrived(engine::Vec2 from, engine::Vec2 target) {
    return (target - from).length() < arrivalDistance;
}

}  // namespace dashlight
