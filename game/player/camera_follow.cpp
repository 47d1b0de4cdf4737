#include "game/player/camera_follow.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/player/player.h"
#include "game/tutorial/player_tut.h"
#include "game/ui/hud_free_area.h"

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
    frame();
}

void CameraFollow::frame() {
    auto* cam = gameObject().getComponent<engine::Camera>();
    if (!cam) return;
    const engine::Vec2 window = engine::UISystem::windowSizeOf(world());
    if (!frameBesideHud || window.x <= 0 || window.y <= 0) {
        cam->viewOffset = {};
        return;
    }
    const engine::Rect free = HudFreeArea::of(world(), window);
    const engine::Vec2 goal{free.x + free.w * 0.5f - window.x * 0.5f,
                            free.y + free.h * 0.5f - window.y * 0.5f};
    // Eased by real time, so the view glides when the boss bars come and go or the layout turns.
    const float dt = static_cast<float>(world().time().unscaledDeltaTime);
    framing_ = framed_ ? framing_ + (goal - framing_) * std::min(1.0f, dt * 6) : goal;
    framed_ = true;
    const float k = cam->unitsPerWorldUnit(window);
    // The view centre moves against the framing: a figure shown below the middle has the view
    // centred above it.
    cam->viewOffset = {-framing_.x / k, framing_.y / k};
}

}  // namespace dashlight
