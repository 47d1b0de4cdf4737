/*
 * Spawns a short-lived effect at the player's position and scales it in proportion to the current
 * jump distance.
 */
#include "game/upgrades/upgrade_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/player.h"

namespace dashlight {

engine::GameObject* spawnRangeEffect(const engine::TemplateRef& effect, const Player& player) {
    if (effect.empty()) return nullptr;
    engine::World& w = player.world();
    engine::GameObject* copy = w.instantiate(effect, player.transform().position(), 0);
    if (!copy) return nullptr;
    // A ratio of 1 keeps the template's size; 1.5 times the base distance enlarges every axis by
    // 1.5.
    const float grow = player.GetJumpDistance() / Player::JumpDistance;
    engine::Vec3 s = copy->transform().localScale();
    copy->transform().setLocalScale({s.x * grow, s.y * grow, s.z * grow});
    w.destroy(copy, 1.0);
    return copy;
}

}  // namespace dashlight
