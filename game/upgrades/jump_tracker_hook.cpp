#include "game/upgrades/jump_tracker_hook.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/flow/observer.h"

namespace dashlight {

void JumpTrackerHook::onCreate() {
    Observer* hub = gameObject().getComponent<Observer>();
    if (!hub) {
        engine::logWarning("JumpTrackerHook: no Observer on " + gameObject().name());
        return;
    }
    // The asset outlives every scene, so the call may keep the pointer.
    if (Pull* pull = Upgrade.get()) hub->OnJumpEnd.add([pull, w = &world()] { pull->SetTracker(*w); });
}

}  // namespace dashlight
