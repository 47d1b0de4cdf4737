/*
 * Maps the main camera's orthographic size linearly onto a multiple of the scale saved at start.
 */
#include "game/player/scale_with_orth_script.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace dashlight {

void ScaleWithOrthScript::onStart() { _startScale = transform().localScale(); }

void ScaleWithOrthScript::onUpdate() {
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return;
    const float o = cam->orthographicSize;
    if (o > MaximumOrth) {
        transform().setLocalScale({0, 0, 0});
        return;
    }
    float f;
    // Testing both ends first means the division never sees equal limits. With sizes 2 to 6 and
    // scales 0.5 to 2, size 3 gives f = 0.25 and scale 0.875.
    if (o >= MaximumOrth) f = 1;
    else if (o <= MinimumOrth) f = 0;
    else f = (o - MinimumOrth) / (MaximumOrth - MinimumOrth);
    transform().setLocalScale(_startScale * (MinimumScale + f * (MaximumScale - MinimumScale)));
}

}  // namespace dashlight
