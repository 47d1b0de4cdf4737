#pragma once
// Steering a dashing figure's body toward its target with the fixed physics step. The body moves in
// hops of speed x step; near the target the speed floor makes a hop longer than the distance left, and
// the figure would hop to and fro across the target for ever. A hop that would reach or pass the
// target ends on it instead; with no velocity left, a second step in the same frame stays there.
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"

namespace dashlight {

inline void steerDash(engine::Rigidbody& body, const engine::Time& time, engine::Vec2 from, engine::Vec2 target,
                      float speed, float arrivalDistance) {
    engine::Vec2 toTarget = target - from;
    float distance = toTarget.length();
    body.setVelocity(toTarget.normalized() * speed);
    if (distance < arrivalDistance) return;
    float step = static_cast<float>(time.fixedDeltaTime);
    float hop = speed * step / (1.0f + step * body.drag());
    if (hop >= distance) {
        body.movePosition(target);
        body.setVelocity({0, 0});
    }
}

}  // namespace dashlight
