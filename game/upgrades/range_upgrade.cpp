/*
 * Derives a flag and a capped jump bonus from the player's no-hit combo.
 */
#include "game/upgrades/range_upgrade.h"

#include <algorithm>

#include "game/player/player.h"

namespace dashlight {

void RangeUpgrade::Execute(engine::World& world) {
    if (!Unlocked) return;
    Player* player = Player::GetPlayer;
    if (!player) return;
    player->TitanSlayerFlag = player->NoHitCombo >= TitanSlayerLimit;
    // By default combo 19 gives 3.9995, while 20 gives 4.21, cut to 4.
    player->JumpDistanceBonus =
        std::min(DistancePerCombo * static_cast<float>(player->NoHitCombo), DistanceBonusCap);
    BaseUpgrade::Execute(world);
}

}  // namespace dashlight
