// The figure's camera zoom: a goal that widens with the jump range, a boss zoom that widens as the
// figure nears the boss, and the map zoom while the fast-travel map is open. The camera eases toward
// the larger goal; the range indicator follows the range goal.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/clutcher.h"
#include "game/enemies/gunner.h"
#include "game/enemies/hunter.h"
#include "game/enemies/raybringer.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/ui/ui_orientation_script.h"
#include "game/upgrades/fast_travel.h"

namespace dashlight {

namespace {

// Where the boss in play stands: the hunter, else the gunner, else the raybringer, else the middle
// of the chain's segments, else the origin. The hunter's position is its parent's, which is what
// moves.
engine::Vec3 bossPosition(const engine::World& world) {
    if (const Hunter* h = world.findFirst<Hunter>()) return h->transform().position();
    if (const Gunner* g = world.findFirst<Gunner>()) return g->transform().position();
    if (const Raybringer* r = world.findFirst<Raybringer>()) return r->transform().position();
    std::vector<Clutcher*> segments = world.findAll<Clutcher>();
    engine::Vec3 sum{0, 0, 0};
    for (Clutcher* c : segments) sum = sum + c->transform().position();
    if (!segments.empty()) return sum * (1.0f / static_cast<float>(segments.size()));
    return {0, 0, 0};
}

}  // namespace

float Player::baseOrthSize() const {
    // Portrait shows the landscape view turned by a quarter: on a 16:9 screen the same area.
    return UIOrientationScript::currentIsPortrait() ? defaultOrthSize * 16.0f / 9.0f : defaultOrthSize;
}

void Player::SetCameraDistance() {
    const float b = baseOrthSize();
    targetOrthSize = b * (JumpDistance + JumpDistanceBonus) / JumpDistance;

    GameManager* gm = GameManager::GetGameManager;
    if (gm && gm->gameState == 2) {
        engine::Vec3 p = bossPosition(world());
        float d = (p - transform().position()).length();
        if (d < camLockonDistance && camLockonDistance > 0) {
            float e = 0.5f * b * camLockonDistance / JumpDistance;
            bossOrthSize = e + d * e / camLockonDistance;
        }
        // Farther away the boss zoom keeps its last value, so the view does not snap back.
    } else if (FastTravel::MapToggled) {
        targetOrthSize = FastTravel::DisplayAreaOrth;
    } else {
        bossOrthSize = 0;
    }
}

void Player::MoveCameraTowardsTarget() {
    engine::Camera* cam = engine::Camera::main(world());
    const float dt = world().time().dt();
    if (cam) {
        float z = cam->orthographicSize;
        if (targetOrthSize > bossOrthSize)
            cam->orthographicSize = z + (targetOrthSize - z) * std::min(1.0f, dt);
        else
            cam->orthographicSize = z + (bossOrthSize - z) * std::min(1.0f, dt / 3.0f);
    }

    const float b = baseOrthSize();
    const float s = 1.6f / (1.0f + healthLossTimer);
    const float k = b > 0 ? targetOrthSize / b : 1.0f;
    SetRangeScale({s * k, s * k, k});
}

}  // namespace dashlight
