#include "game/enemies/hunter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/enemies/basic_enemy.h"
#include "game/player/player.h"

namespace dashlight {

void Hunter::onEnable() {
    // A component switched off keeps its sequences: never run two cycles side by side.
    stopAllSequences();
    startSequence(HunterCoroutine());
}

void Hunter::onUpdate() {
    // The body was killed: the ghost and the rest go with it.
    if (!HunterBody) {
        world().destroy(&gameObject());
        return;
    }

    // Tracking: straight toward the figure, at most TrackingSpeed per second.
    if (!_tracking) return;
    const Player* player = Player::GetPlayer;
    if (!player) return;
    const engine::Vec3 p = transform().position();
    const engine::Vec2 d = player->transform().position().xy() - p.xy();
    const float dist = d.length();
    if (dist <= 0) return;
    const float step = std::min(TrackingSpeed * world().time().dt(), dist);
    const engine::Vec2 to = p.xy() + d * (step / dist);
    transform().setPosition(engine::Vec3{to.x, to.y, p.z});
}

void Hunter::showGhost(bool ghost) {
    if (engine::GameObject* g = HunterGhost.get()) g->setActive(ghost);
    engine::GameObject* body = HunterBody.get();
    if (!body || (!ghost && body->destroyed())) return;
    if (!ghost) {
        // The body comes out exactly where the ghost stands, whatever a shake left behind.
        const engine::GameObject* g = HunterGhost.get();
        body->transform().setLocalPosition(g ? g->transform().localPosition() : engine::Vec3{});
    }
    body->setActive(!ghost);
    // The ghost was the warning: the body strikes at once. Its own spawn-in second would only count
    // while it is out, so the first two half-second strikes would have been harmless, and unhittable.
    if (!ghost)
        if (BasicEnemy* e = body->getComponent<BasicEnemy>(); e && !e->spawned) e->SpawnSelf();
}

engine::Sequence Hunter::HunterCoroutine() {
    for (int i = 0; i < LoopsBeforeStun; ++i) {
        // Track.
        showGhost(true);
        _tracking = true;
        co_await engine::waitSeconds(TrackingTime);
        // Lock.
        _tracking = false;
        co_await engine::waitSeconds(LockTime);
        // Strike.
        showGhost(false);
        co_await engine::waitSeconds(HitTime);
    }
    // Rest: the body stays out, the ghost hidden, the hunter still.
    _tracking = false;
    co_await engine::waitSeconds(StunTime);
    startSequence(HunterCoroutine());
}

void Hunter::fields(engine::Fields<Hunter>& f) {
    f("TrackingTime", &Hunter::TrackingTime)("TrackingSpeed", &Hunter::TrackingSpeed);
    f("LockTime", &Hunter::LockTime)("HitTime", &Hunter::HitTime);
    f("LoopsBeforeStun", &Hunter::LoopsBeforeStun)("StunTime", &Hunter::StunTime);
    f("HunterBody", &Hunter::HunterBody)("HunterGhost", &Hunter::HunterGhost);
}

}  // namespace dashlight
