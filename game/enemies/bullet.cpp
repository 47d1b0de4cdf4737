/*
 * Moves a bullet each frame, then runs two removal checks, the leash before the stars. The body
 * and radius are looked up once on creation, so resizing the collider later leaves the star check
 * unchanged. Without a body the bullet shifts its own transform instead.
 */
#include "game/enemies/bullet.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/game_manager.h"
#include "game/flow/star_layers.h"
#include "game/player/player.h"

namespace dashlight {

void Bullet::onCreate() {
    rbody = gameObject().getComponent<engine::Rigidbody>();
    if (auto* c = gameObject().getComponent<engine::Collider>()) r = c->radius();
}

void Bullet::onUpdate() {
    // The direction is not normalized, so its length scales the speed: (0, 2) with vel 4 flies at
    // 8 units per second.
    engine::Vec2 velocity = velocityVector * vel;
    if (engine::Rigidbody* body = rbody.get())
        body->setVelocity(velocity);
    else
        transform().translate(velocity * world().time().dt());

    engine::Vec2 here = transform().position().xy();
    if (Player* player = Player::GetPlayer) {
        engine::Vec2 centre = player->transform().position().xy();
        // The leash is a square: 15 off on both axes stays, 17 on one goes.
        if (std::abs(here.x - centre.x) > leashHalfSide || std::abs(here.y - centre.y) > leashHalfSide) {
            world().destroy(&gameObject());
            return;
        }
    }

    // Stars stop bullets, except during a boss fight.
    bool bossFight = GameManager::GetGameManager && GameManager::GetGameManager->gameState == 2;
    if (bossFight) return;
    for (engine::Collider* c : world().physics().overlapCircle(here, r, starLayers())) {
        if (c->gameObject().compareTag("Star")) {
            world().destroy(&gameObject());
            return;
        }
    }
}

}  // namespace dashlight
