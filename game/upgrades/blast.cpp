#include "game/upgrades/blast.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/observer.h"
#include "game/player/player.h"
#include "game/upgrades/upgrade_effects.h"

namespace dashlight {

void Blast::Execute(engine::World& world) {
    if (!Unlocked) return;
    Observer* hub = Observer::GetObserver;
    if (!hub) return;
    hub->JumpCounter += 1;
    if (hub->JumpCounter < 5) return;

    BaseUpgrade::Execute(world);
    DoBlast();
    if (Player* player = Player::GetPlayer) player->invulTimer = 1;
    hub->JumpCounter = 0;
}

void Blast::DoBlast() {
    Player* player = Player::GetPlayer;
    if (!player) return;
    spawnRangeEffect(BlastPrefab, *player);

    const float radius = player->GetJumpDistance() * BlastRangeMult;
    const engine::Vec2 at = player->transform().position().xy();
    for (engine::Collider* c : player->world().physics().overlapCircle(at, radius)) {
        // A hit may take other objects with it (a chain closes its gap): those are gone, not hit.
        if (c->gameObject().destroyed()) continue;
        // One hit per collider: an enemy with several colliders in the circle takes several.
        if (BasicEnemy* enemy = c->gameObject().getComponent<BasicEnemy>()) enemy->IncrementHealth(-1);
    }
}

}  // namespace dashlight
