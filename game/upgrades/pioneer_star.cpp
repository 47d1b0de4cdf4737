#include "game/upgrades/pioneer_star.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "game/player/player.h"

namespace dashlight {

bool PioneerStar::EnemyMarkAttempt() {
    engine::World* w = engine::World::current();
    if (!w) return false;
    // No mark while the figure stands inside a star's territory: the star could not be made there.
    if (const Player* player = Player::GetPlayer) {
        const int territory = engine::Layers::index("Territory Colliders");
        for (engine::Collider* c : w->physics().overlapCircle(player->transform().position().xy(), -1))
            if (c->gameObject().layer() == territory) return false;
    }
    engine::logInfo("Attempted a Pioneer Mark.");
    return w->random().range(0, 100) < PioneerRate;
}

}  // namespace dashlight
