#include "game/upgrades/push.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/bullet.h"
#include "game/enemies/enemy_kind.h"
#include "game/player/player.h"
#include "game/upgrades/upgrade_effects.h"

namespace dashlight {

void Push::Execute(engine::World& world) {
    if (!Unlocked) return;
    Player* player = Player::GetPlayer;
    if (!player) return;
    // A re-aimed jump never pushes.
    if (player->chainCombo > 0) return;
    const engine::Vec2 here = player->transform().position().xy();
    if (engine::Vec2::distance(player->targetLocation, here) >
        player->GetJumpDistance() * MaxTriggerMultiplier)
        return;

    // The tap was on the figure itself: no jump, and the damage below leaves the combo alone.
    player->keepCombo = true;
    player->jumping = false;
    player->targetLocation = here;
    player->LoseHealth(1);

    BaseUpgrade::Execute(world);
    DoPush();
}

void Push::DoPush() {
    Player* player = Player::GetPlayer;
    if (!player) return;
    spawnRangeEffect(PushPrefab, *player);

    const engine::Vec2 centre = player->transform().position().xy();
    const float radius = player->GetJumpDistance() * EffectSizeMultiplier;
    for (engine::Collider* c : player->world().physics().overlapCircle(centre, radius)) {
        engine::GameObject& o = c->gameObject();
        if (o.destroyed()) continue;
        // The chain boss takes a stun instead of a shove.
        if (EnemyKind* kind = o.getComponent<EnemyKind>(); kind && kind->StunForDuration(StunDuration))
            continue;

        const engine::Vec2 away = (o.transform().position().xy() - centre).normalized();
        engine::Rigidbody* body = o.getComponent<engine::Rigidbody>();
        if (!body) continue;
        if (BasicEnemy* enemy = o.getComponent<BasicEnemy>()) {
            // It stops homing for good; drag soon brings it to rest.
            enemy->IsMove = false;
            body->setVelocity(away * EffectForce);
        }
        if (Bullet* bullet = o.getComponent<Bullet>()) {
            // Only the heading changes: the bullet keeps its own speed. One right on the figure has
            // no "away" and is sent back the way it came.
            bullet->velocityVector = away.sqrLength() > 0 ? away : -bullet->velocityVector;
        }
    }
}

}  // namespace dashlight
