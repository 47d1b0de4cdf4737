#include "game/upgrades/sacrifice_star.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/upgrades/star_birth.h"
#include "game/upgrades/territory.h"

namespace dashlight {

void SacrificeStar::Execute(engine::World& world) {
    if (!Unlocked) return;
    const GameManager* gm = GameManager::GetGameManager;
    if (!gm || gm->sessionScore < static_cast<float>(ScoreRequirement)) return;
    engine::World* w = &world;
    const std::optional<float> r = Territory::RadiusOf(*w, StarPrefab);
    if (!r) {
        engine::logWarning(
            "Something is wrong with the sacrifice star prefab. Cannot get its area of effect radius.");
        return;
    }
    const Player* player = Player::GetPlayer;
    if (!player) return;
    const engine::Vec2 P = player->transform().position().xy();

    // Inside a territory already: the new one goes just beside it, touching it on the figure's side.
    engine::Vec2 at = P;
    const std::vector<engine::Collider*> here = Territory::Overlapping(*w, P, *r);
    const engine::Collider* E =
        here.empty() ? nullptr : here.front()->gameObject().getComponent<engine::Collider>();
    if (E) {
        const engine::Vec2 centre = E->gameObject().transform().position().xy();
        engine::Vec2 d = P - centre;
        // Standing on the very centre gives no side; take one so the spot stays a real point.
        d = d.sqrLength() > 0 ? d.normalized() : engine::Vec2{1, 0};
        const engine::Vec2 Q = centre + d * (*r + E->radius());
        // Q touches E by construction; only other territories can refuse it.
        for (const engine::Collider* c : Territory::Overlapping(*w, Q, *r))
            if (c != E) return;
        at = Q;
    }
    StarBirth::Make(*w, StarPrefab, engine::Vec3{at.x, at.y, 0}, GrowthTime, false);
}

}  // namespace dashlight
