#include "game/upgrades/star.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dashlight {

void Star::onStart() {
    transform().setLocalScale({0.5f, 0.5f, 1});
    startSequence(StarGrow(starLerp));
}

engine::Sequence Star::StarGrow(float lerp) {
    const engine::Vec3 from = transform().localScale();
    const engine::Vec3 to{2, 2, 2};
    float t = 0;
    do {
        // A duration of 0 or less would divide by zero: such a star is grown at once.
        const float u = lerp > 0 ? std::clamp(t / lerp, 0.0f, 1.0f) : 1.0f;
        transform().setLocalScale(from + (to - from) * u);
        t += world().time().dt();
        co_await engine::nextFrame();
    } while (t <= lerp);
    // The last blend made stays: the scale is not snapped to the end value.
}

}  // namespace dashlight
