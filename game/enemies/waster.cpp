#include "game/enemies/waster.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/bullet.h"
#include "game/player/player.h"

namespace dashlight {

engine::Vec2 Waster::Rotate(engine::Vec2 v, float deg) {
    const float rad = deg * 0.017453292f;
    const float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void Waster::onStart() {
    baseEnemy = gameObject().getComponent<BasicEnemy>();
    // A waster lives on its enemy's hit points; without them it has nothing to spend.
    if (!baseEnemy) world().destroy(&gameObject());
}

void Waster::onUpdate() {
    BasicEnemy* own = baseEnemy.get();
    if (!own || !own->spawned) return;
    shotTimer += world().time().dt();
    if (shotTimer < shotFrequency) return;
    shotTimer = 0;
    Shoot();
}

void Waster::Shoot() {
    // Nothing to aim at, nothing spent.
    const Player* player = Player::GetPlayer;
    BasicEnemy* own = baseEnemy.get();
    if (!player || !own) return;

    const engine::Vec3 here = transform().position();
    const engine::Vec2 d = (player->transform().position().xy() - here.xy()).normalized();
    if (!bulletPrefab.empty()) {
        for (float angle : fanAngles) {
            engine::GameObject* b = world().instantiate(bulletPrefab, here);
            if (!b) break;
            const engine::Vec2 v = Rotate(d, angle);
            if (Bullet* bullet = b->getComponent<Bullet>()) bullet->velocityVector = v;
            b->transform().setUp(v);
        }
    }

    // The last hit point goes with the last volley, quietly. Out of play at once, so nothing later
    // in the frame can still hit it and count a kill.
    if (own->health == 1) {
        gameObject().setActive(false);
        world().destroy(&gameObject());
    } else {
        own->IncrementHealth(-1);
    }
}

}  // namespace dashlight
