#include "game/enemies/clutcher.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "game/enemies/basic_enemy.h"
#include "game/player/player.h"

namespace dashlight {

namespace {
std::string decimal(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

engine::Vec2 Clutcher::facing() const {
    return transform().up() * -1.0f;
}

void Clutcher::onUpdate() {
    showHeadMark();
    if (Ahead)
        BodyBehaviour();
    else
        HeadBehaviour();
}

void Clutcher::CalculateSpeed() {
    int sum = 0;
    for (Clutcher* c : world().findAll<Clutcher>())
        if (auto* e = c->gameObject().getComponent<BasicEnemy>()) sum += e->health;
    const float f = _maxHealth > 0 ? engine::clamp01(static_cast<float>(sum) / _maxHealth) : 0.0f;
    // Full health gives the slowest and stiffest chain.
    _v = engine::lerpf(FollowSpeedMax, FollowSpeedMin, f);
    _a = engine::lerpf(AngularFollowMax, AngularFollowMin, f);
    engine::logDebug("Angular velocity: " + decimal(_a));
}

void Clutcher::HeadBehaviour() {
    auto* rb = gameObject().getComponent<engine::Rigidbody>();
    if (_stunned) {
        if (rb) rb->setVelocity({0, 0});
        return;
    }
    CalculateSpeed();
    if (const Player* player = Player::GetPlayer) {
        const engine::Vec2 toPlayer =
            (player->transform().position().xy() - transform().position().xy()).normalized();
        // On top of the figure there is no way to turn: keep the heading.
        if (toPlayer.sqrLength() > 0) {
            const float angle = engine::Vec2::signedAngle(facing().normalized(), toPlayer);
            const float step = std::min(std::fabs(angle), _a * world().time().dt());
            transform().rotate(angle < 0 ? -step : step);
        }
    }
    if (rb) rb->setVelocity(facing() * _v);
}

void Clutcher::BodyBehaviour() {
    const Clutcher* ahead = Ahead.get();
    const engine::Vec2 here = transform().position().xy();
    const engine::Vec2 there = ahead->transform().position().xy();
    engine::Vec2 back = (here - there).normalized();
    // Exactly on the segment ahead: take the place straight behind it.
    if (back.sqrLength() == 0) back = ahead->facing() * -1.0f;
    const engine::Vec2 place = there + back * (BodyRadius + ahead->BodyRadius);
    // Standing on its place the way there has no direction, only rounding noise that could point
    // anywhere: the segment keeps its facing rather than flip about.
    const engine::Vec2 toPlace = place - here;
    if (toPlace.length() > placeTolerance) transform().rotate(engine::Vec2::signedAngle(facing(), toPlace));
    transform().setPosition(engine::Vec2::moveTowards(here, place, CatchUpSpeed * world().time().dt()));
}

void Clutcher::ConnectParts() {
    Clutcher* ahead = Ahead.get();
    Clutcher* behind = Behind.get();
    if (ahead) ahead->Behind = behind;
    if (behind) behind->Ahead = ahead;
}

void Clutcher::OnEnemyRemoved() {
    // The chain arrives under a bare grouping object; the last segment to go takes it along, so a
    // slain chain leaves nothing behind. The segment leaves it first: it is destroyed on its own.
    engine::GameObject* group = transform().parent();
    if (!group || !group->components().empty() || group->destroyed()) return;
    for (engine::GameObject* sibling : group->transform().children())
        if (sibling != &gameObject() && !sibling->destroyed()) return;
    transform().setParent(nullptr);
    world().destroy(group);
}

bool Clutcher::StunForDuration(float seconds) {
    startSequence(stun(seconds));
    return true;
}

engine::Sequence Clutcher::stun(float seconds) {
    _stunned = true;
    // Whatever shoved the head this frame, it stands still from now on.
    if (isHead())
        if (auto* rb = gameObject().getComponent<engine::Rigidbody>()) rb->setVelocity({0, 0});
    co_await engine::waitSeconds(seconds);
    // Overlapping stuns each end their own: the first to run out frees the head.
    _stunned = false;
}

void Clutcher::showHeadMark() {
    engine::GameObject* mark = HeadMark.get();
    if (mark && mark->activeSelf() != isHead()) mark->setActive(isHead());
}

void Clutcher::fields(engine::Fields<Clutcher>& f) {
    f("FollowSpeedMin", &Clutcher::FollowSpeedMin)("FollowSpeedMax", &Clutcher::FollowSpeedMax);
    f("CatchUpSpeed", &Clutcher::CatchUpSpeed);
    f("AngularFollowMin", &Clutcher::AngularFollowMin)("AngularFollowMax", &Clutcher::AngularFollowMax);
    f("BodyRadius", &Clutcher::BodyRadius);
    f("Ahead", &Clutcher::Ahead)("Behind", &Clutcher::Behind);
    f("HeadMark", &Clutcher::HeadMark);
}

}  // namespace dashlight
