#pragma once
// The dash of a figure toward the point it was sent to, shared by the game figure and the tutorial
// figure: how far a dash may reach, how fast it flies, and how its body is steered so that it stops
// on the target.
#include "engine/core/math.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace dashlight {

class DashMotion {
public:
    static constexpr float initialSpeed = 25;
    static constexpr float deltaSpeed = 1;
    static constexpr float minimumSpeed = 3;
    // Closer than this to the target, a dash has arrived.
    static constexpr float arrivalDistance = 0.02f;

    // The reach of a dash: a figure that has just been hurt reaches less far for a moment.
    static float reach(float jumpDistance, float healthLossTimer);

    // The speed of a dash that is `distance` from its target: fast far away, slowing on the way in,
    // faster with every link of a chain, and never below the floor.
    static float speed(float distance, float reach, int chainCombo);

    // Steers the body toward the target. The body moves in hops of speed x step, and several physics
    // steps may run in one frame (a long frame runs up to the frame cap's worth); near the target the
    // speed floor makes a hop longer than the distance left, and a figure steered only once a frame
    // would hop to and fro across the target for ever. The body is told to stop on the target
    // instead: the step whose hop would reach or pass it ends there, with no velocity left, and the
    // figure lands on its next update.
    static void steer(engine::Rigidbody& body, engine::Vec2 from, engine::Vec2 target, float speed);

    // True once a dash at `from` has arrived at its target.
    static bool arrived(engine::Vec2 from, engine::Vec2 target);
};

}  // namespace dashlight
