#include "game/upgrades/pull.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/sequence.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/basic_enemy.h"
#include "game/player/player.h"

namespace dashlight {

namespace {

// An enemy's own homing sets its velocity every frame and would undo the pull at once. The pull
// holds for the rest of the dash that made it: after the frame's updates, before physics, until the
// figure stands again or starts another jump (a chain re-aim included).
engine::Sequence HoldPull(engine::Ref<engine::Rigidbody> body, engine::Ref<Player> player, int jump,
                          engine::Vec2 velocity) {
    for (;;) {
        co_await engine::nextFrame();
        Player* p = player.get();
        engine::Rigidbody* rb = body.get();
        if (!p || !rb || !p->jumping || p->jumpsStarted != jump) co_return;
        rb->setVelocity(velocity);
    }
}

}  // namespace

void Pull::Execute(engine::World&) {
    Player* player = Player::GetPlayer;
    if (!player) return;
    const engine::Vec2 here = player->transform().position().xy();
    // Recorded owned or not: the marker of the next jump shows where this one began.
    jumpingFrom = here;
    if (!Unlocked) return;

    const engine::Vec2 target = player->targetLocation;
    if (engine::Vec2::distance(LastJumpTracker, target) > SkillTriggerDistance) return;

    const float radius = PullRangeMultiplier * player->GetJumpDistance();
    const engine::Vec2 back = here - target;
    for (engine::Collider* c : player->world().physics().overlapCircle(here, radius)) {
        engine::GameObject& o = c->gameObject();
        BasicEnemy* enemy = o.getComponent<BasicEnemy>();
        if (!enemy) continue;
        const engine::Vec2 at = o.transform().position().xy();
        // The unsigned angle; a zero vector has none and counts as inside the cone.
        if (std::fabs(engine::Vec2::signedAngle(back, at - here)) > SkillAngle) continue;
        engine::Rigidbody* body = c->attachedRigidbody();
        if (!body) continue;
        const engine::Vec2 velocity = (target - at).normalized() * SkillForce;
        body->setVelocity(velocity);
        enemy->startSequence(HoldPull(body, player, player->jumpsStarted, velocity));
    }
}

void Pull::SetTracker(engine::World& world) {
    LastJumpTracker = jumpingFrom;
    engine::GameObject* marker = _trackerSprite.get();
    // The spot is tracked for everyone; only an owner sees a marker on it.
    if (!Unlocked) {
        if (marker) marker->setActive(false);
        return;
    }
    if (!marker && !JumpTrackerPrefab.empty()) {
        marker = world.instantiate(JumpTrackerPrefab);
        _trackerSprite = marker;
    }
    if (!marker) return;
    marker->transform().setPosition(engine::Vec3(LastJumpTracker, 0));
    marker->setActive(true);
}

}  // namespace dashlight
