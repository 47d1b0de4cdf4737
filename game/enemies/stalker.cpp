#include "game/enemies/stalker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/observer.h"
#include "game/player/player.h"

namespace dashlight {

namespace {
// Every hub aims the growing stalker at the figure when a jump starts and lets it pounce to that aim
// when the jump ends (after the hub's slow motion).
[[maybe_unused]] const bool aimsAtJumps =
    Observer::AddReaction(Notifications::JumpStart, &Stalker::SetTarget) &&
    Observer::AddReaction(Notifications::JumpEnd, &Stalker::Reposition);
}  // namespace

void Stalker::onStart() {
    if (Matured) return;
    Stalker* growing = GrowingStalker.get();
    if (!growing) {
        GrowingStalker = this;
    } else if (growing != this) {
        // Only one grows: this one feeds it and goes.
        growing->HealthUp();
        world().destroy(&gameObject());
    }
}

// The growing one's reference never outlives its world.
void Stalker::onDestroy() {
    if (GrowingStalker.get() == this) GrowingStalker = nullptr;
}

void Stalker::HealthUp() {
    BasicEnemy* enemy = gameObject().getComponent<BasicEnemy>();
    if (!enemy) return;
    enemy->IncrementHealth(1);
    if (enemy->health == fullHealth) {
        Matured = true;
        if (GrowingStalker.get() == this) GrowingStalker = nullptr;
    }
}

void Stalker::onUpdate() {
    _pounce += world().time().dt();
    if (Matured) return;
    if (_pounce < PounceTime) return;
    _pounce -= PounceTime;
    HealthUp();
    // The pounce goes with the strength just gained, also the one that matures it.
    const BasicEnemy* enemy = gameObject().getComponent<BasicEnemy>();
    auto* rb = gameObject().getComponent<engine::Rigidbody>();
    const Player* player = Player::GetPlayer;
    if (!enemy || !rb || !player) return;
    const engine::Vec2 toPlayer = player->transform().position().xy() - transform().position().xy();
    const float h = static_cast<float>(std::max(enemy->health, 0));
    rb->setVelocity(toPlayer.normalized() * (PounceForce * std::sqrt(h)));
}

void Stalker::SetTarget() {
    Stalker* s = GrowingStalker.get();
    const Player* player = Player::GetPlayer;
    if (!s || !player) return;
    s->target = player->transform().position().xy();
    s->targetTaken_ = true;
}

void Stalker::Reposition() {
    Stalker* s = GrowingStalker.get();
    if (!s || !s->targetTaken_ || s->_pounce < 0) return;
    auto* rb = s->gameObject().getComponent<engine::Rigidbody>();
    const engine::Vec2 v = rb ? rb->velocity() : engine::Vec2{};
    if (v.length() > RepositionVelocityLimit) return;
    const float z = s->transform().position().z;
    s->transform().setPosition(engine::Vec3{s->target.x, s->target.y, z});
    s->_pounce = 0;
    s->HealthUp();
}

void Stalker::fields(engine::Fields<Stalker>& f) {
    f("Matured", &Stalker::Matured)("PounceTime", &Stalker::PounceTime)("_pounce", &Stalker::_pounce);
    f("PounceForce", &Stalker::PounceForce);
    areaFields(f);
}

}  // namespace dashlight
