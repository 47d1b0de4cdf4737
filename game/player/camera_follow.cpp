#include "game/player/camera_follow.h"

#include "engine/core/world.h"
#include "game/player/player.h"
#include "game/tutorial/player_tut.h"

namespace dashlight {

void CameraFollow::onStart() {
    if (PlayerTut* tut = world().findFirst<PlayerTut>()) PlayerTutTarget = &tut->gameObject();
}

void CameraFollow::onLateUpdate() {
    engine::Vec3 goal;
    Player* p = Player::GetPlayer;
    if (p && p->gameObject().activeSelf()) {
        engine::Vec3 at = p->transform().position();
        goal = {at.x, at.y, cameraZ};
    } else if (engine::GameObject* tut = PlayerTutTarget.get()) {
        engine::Vec3 at = tut->transform().position();
        goal = {at.x, at.y, cameraZ};
    } else {
        return;
    }
    engine::Vec3 pos = transform().position();
    transform().setPosition(pos + (goal - pos) * LerpIntensity);
}

}  // namespace dashlight
