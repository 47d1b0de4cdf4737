/*
 * Plays a stored list of jumps through the figure on the same object, as a sequence that starts
 * each jump only after the previous one has ended.
 */
#include "game/tutorial/basic_jump_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "game/player/player.h"

namespace dashlight {

void BasicJumpController::onCreate() {
    p = gameObject().getComponent<Player>();
    if (!p) return;
    p->Playable = false;
    p->ResetEverything();
}

engine::Sequence BasicJumpController::ExecuteJumps() {
    size_t i = 0;
    engine::Ref<Player> figure = p;
    for (;;) {
        // Checked again after each wait, so the sequence also ends when the figure goes away in
        // between.
        if (i >= JumpsRelative.size() || !figure) {
            co_await engine::nextFrame();
            co_return;
        }
        if (figure->jumping) {
            co_await engine::endOfFrame();
            continue;
        }
        // From (2, 1), an entry of (3, -1) aims at (5, 0).
        engine::Vec3 at = figure->transform().position();
        figure->JumpStart({at.x + JumpsRelative[i].x, at.y + JumpsRelative[i].y});
        ++i;
        engine::logDebug("Starting auto jump.");
        co_await engine::waitSeconds(0.75);
        co_await engine::endOfFrame();
    }
}

}  // namespace dashlight
