/*
 * Restarts the countdown at start, subtracts each frame's time and destroys the object below zero.
 */
#include "game/player/destroy.h"

#include "engine/core/world.h"

namespace dashlight {

void Destroy::onStart() { destroyTime = 5; }

void Destroy::onUpdate() {
    destroyTime -= float(world().time().deltaTime);
    if (destroyTime < 0) world().destroy(&gameObject());
}

}  // namespace dashlight
