/*
 * Rolls the chance that an enemy is marked, and makes a small star when a marked one is passed to
 * EnemyControl. Execute needs ownership or the class-wide BossOverride, then a readable prefab
 * radius, a player and free ground; failing any of these, no star is made.
 */
#include "game/upgrades/pioneer_star.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "game/enemies/basic_enemy.h"
#include "game/player/player.h"
#include "game/upgrades/star_birth.h"
#include "game/upgrades/territory.h"

namespace dashlight {

bool PioneerStar::EnemyMarkAttempt(engine::World& world) {
    engine::World* w = &world;
    // No mark while the figure stands inside a star's territory: the star could not be made there.
    if (const Player* player = Player::GetPlayer) {
        const int territory = engine::Layers::index("Territory Colliders");
        for (engine::Collider* c : w->physics().overlapCircle(player->transform().position().xy(), -1))
            if (c->gameObject().layer() == territory) return false;
    }
    engine::logDebug("Attempted a Pioneer Mark.");
    // With PioneerRate at 10, about one attempt in ten succeeds.
    return w->random().range(0, 100) < PioneerRate;
}

void PioneerStar::Execute(engine::World& world) {
    if (!Unlocked && !BossOverride) return;
    // The override is good for this one run, whatever comes of it.
    BossOverride = false;
    engine::World* w = &world;
    const std::optional<float> r = Territory::RadiusOf(*w, PioneerStarPrefab);
    if (!r) {
        engine::logWarning(
            "Something is wrong with the pioneer star prefab. Cannot get its area of effect radius.");
        return;
    }
    const Player* player = Player::GetPlayer;
    if (!player) return;
    const engine::Vec3 p = player->transform().position();
    // The new star's whole radius must be clear, not just its centre, so one overlapping territory
    // is enough to cancel it.
    if (!Territory::Overlapping(*w, p.xy(), *r).empty()) return;
    StarBirth::Make(*w, PioneerStarPrefab, p, GrowthTime, true);
}

// The enemy supplies only the mark and the world; the star goes to the player's position.
void PioneerStar::EnemyControl(const BasicEnemy& e) {
    if (e.PioneerMarked) Execute(e.world());
}

}  // namespace dashlight
