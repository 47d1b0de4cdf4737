/*
 * Hides the sprite at start and sums frame times until it may appear.
 */
#include "game/player/touch_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dashlight {

void touchController::onStart() {
    spriteRenderer = gameObject().getComponent<engine::SpriteRenderer>();
    if (engine::SpriteRenderer* r = spriteRenderer.get()) r->setEnabled(false);
}

void touchController::onUpdate() {
    timer += float(world().time().deltaTime);
    // From here on every update enables the sprite again, undoing any disabling from elsewhere.
    if (activateTime < timer)
        if (engine::SpriteRenderer* r = spriteRenderer.get()) r->setEnabled(true);
}

}  // namespace dashlight
