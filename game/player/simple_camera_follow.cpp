/*
 * Copies the figure's x and y at a fixed z; without an active figure the object stays where it
 * last was.
 */
#include "game/player/simple_camera_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/player/player.h"

namespace dashlight {

void simpleCameraFollow::onUpdate() {
    Player* p = Player::GetPlayer;
    if (!p || !p->gameObject().activeSelf()) return;
    engine::Vec3 at = p->transform().position();
    transform().setPosition(engine::Vec3{at.x, at.y, followZ});
}

}  // namespace dashlight
