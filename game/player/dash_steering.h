#pragma once
// Steering a dashing figure's body toward its target. The body moves in hops of speed x step, and
// several physics steps may run in one frame (a long frame runs up to the frame cap's worth); near the
// target the speed floor makes a hop longer than the distance left, and a figure steered only once a
// frame would hop to and fro across the target for ever. The body is told to stop on the target
// instead: the step whose hop would reach or pass it ends there, with no velocity left, and the
// figure lands on its next update.
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"

namespace dashlight {

inline void steerDash(engine::Rigidbody& body, engine::Vec2 from, engine::Vec2 target, float speed,
                      float arrivalDistance) {
    engine::Vec2 toTarget = target - from;
    body.setVelocity(toTarget.normalized() * speed);
    if (toTarget.length() < arrivalDistance) {
        body.clearStop();
        return;
    }
    body.stopAt(target);
}

}  // namespace dashlight
