#include "game/player/camera_follow.h"

#include "engine/core/world.h"
#include "game/player/player.h"

namespace dashlight {

void CameraFollow::onStart() {
    // The tutorial scene's figure is found here once it has a component of its own; until then the
    // scene names it in PlayerTutTarget.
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
