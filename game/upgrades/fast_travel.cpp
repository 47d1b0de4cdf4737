#include "game/upgrades/fast_travel.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/player/player.h"

namespace dashlight {

void FastTravel::Execute(engine::World& world) {
    BaseUpgrade::Execute(world);
    if (!Unlocked) return;
    if (!MapToggled) {
        MapToggled = true;
        return;
    }
    // No star chosen yet, or the chosen one is gone: the map stays open for another choice.
    engine::GameObject* star = TargetStar.get();
    Player* player = Player::GetPlayer;
    if (!star || !player || !player->gameObject().activeInHierarchy()) return;
    // Still open while the jump is requested, so it is not cut short to the jump range.
    player->JumpStart(star->transform().position().xy());
    MapToggled = false;
}

void FastTravel::SetTarget(engine::World& world, engine::GameObject* t) {
    engine::logInfo("CLICKED FT");
    TargetStar = t;
    Execute(world);
}

}  // namespace dashlight
