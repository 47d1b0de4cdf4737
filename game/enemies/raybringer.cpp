#include "game/enemies/raybringer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/line_renderer.h"
#include "game/enemies/basic_enemy.h"
#include "game/player/player.h"

namespace dashlight {

namespace {
// Enemies draw on the default sorting layer; the path sits just under the boss's halo.
constexpr const char* kLineSortingLayer = "Default";
constexpr int kLineOrder = 0;
// What a dash hit costs the figure.
constexpr int kDashDamage = 2;
// The ray sits this share of the dash length past the middle of the path; its graphic is drawn
// back from there toward the boss.
constexpr float kRayOffset = 0.66f;
}  // namespace

void Raybringer::CalculateDashTimer() {
    // A data slip (no timers, or fewer timers than gates) keeps the nearest sensible length
    // rather than reading past the list.
    if (!Timers.empty()) _t = Timers.back();
    if (const BasicEnemy* enemy = gameObject().getComponent<BasicEnemy>()) {
        for (size_t i = 0; i < HealthGates.size(); ++i) {
            if (HealthGates[i] >= enemy->health) {
                if (i < Timers.size()) _t = Timers[i];
                break;
            }
        }
    }
    _aimTimer = AimPercentage * _t;
    _chargeTimer = _t - AimPercentage * _t;
}

engine::Sequence Raybringer::RaybringerCoroutine() {
    // Each wait takes the beat length as it is when the wait begins, so a hit during a beat
    // shortens the beats after it, not the one running. Every wait lasts at least a frame.
    for (;;) {
        _charging = false;
        co_await engine::waitSeconds(_aimTimer);
        _charging = true;
        co_await engine::waitSeconds(_chargeTimer);
        ExecuteDash();
        _charging = false;
    }
}

void Raybringer::onStart() {
    CalculateDashTimer();
    startSequence(RaybringerCoroutine());
    engine::World& w = world();
    if (UsePrefab) {
        if (!RayPrefab.empty()) _ray = w.instantiate(RayPrefab, transform().position(), 0, &gameObject());
    } else {
        engine::GameObject* o = w.createObject(gameObject().name() + " Line");
        lrgo = o;
        auto* line = o->addComponent<engine::LineRenderer>();
        line->sortingLayer = kLineSortingLayer;
        line->orderInLayer = kLineOrder;
        line->additive = LineMaterial.additive;
        line->softEdges = LineMaterial.softEdges;
        line->width = LineThickness;
        line->endWidth = LineThickness;
        line->setPositions({transform().position(), transform().position()});
        lr = line;
    }
}

void Raybringer::onUpdate() {
    const engine::Vec2 here = transform().position().xy();
    if (!_charging) {
        const Player* player = Player::GetPlayer;
        if (player) {
            engine::Vec2 toPlayer = (player->transform().position().xy() - here).normalized();
            DashPosition = engine::Vec3(here + toPlayer * DashDistance, transform().position().z);
        }
        // Face the target: the boss's face is its down side.
        engine::Vec2 facing = -transform().up();
        engine::Vec2 toTarget = DashPosition.xy() - here;
        if (toTarget.sqrLength() > 0)
            transform().setRotation(transform().rotation() + engine::Vec2::signedAngle(facing, toTarget));
        if (UsePrefab)
            PositionRay(here, DashPosition.xy());
        else
            DrawLine(here, DashPosition.xy(), AimColor);
    } else if (!UsePrefab) {
        DrawLine(here, DashPosition.xy(), ChargeColor);
    }
}

void Raybringer::DrawLine(engine::Vec2 start, engine::Vec2 end, engine::Color color) {
    engine::GameObject* o = lrgo.get();
    engine::LineRenderer* line = lr.get();
    if (!o || !line) return;
    o->transform().setPosition(start);
    line->startColor = color;
    line->endColor = color;
    line->setPosition(0, engine::Vec3(start));
    line->setPosition(1, engine::Vec3(end));
}

void Raybringer::PositionRay(engine::Vec2 start, engine::Vec2 end) {
    engine::GameObject* ray = _ray.get();
    if (!ray) return;
    engine::Vec2 back = (start - end).normalized();  // the ray's right axis
    ray->transform().setRotation(std::atan2(back.y, back.x) * engine::kRad2Deg);
    engine::Vec2 at = (start + end) * 0.5f - back * (kRayOffset * DashDistance);
    ray->transform().setPosition(at);
}

void Raybringer::ExecuteDash() {
    engine::World& w = world();
    const engine::Vec2 here = transform().position().xy();
    const engine::Vec2 direction = (DashPosition.xy() - here).normalized();
    for (const engine::CastHit& hit :
         w.physics().circleCast(here, LineThickness * 0.5f, direction, DashDistance)) {
        Player* player = Player::GetPlayer;
        if (!player || !hit.collider) continue;
        if (hit.collider->gameObject().getComponentInParent<Player>() == player)
            player->LoseHealth(kDashDamage);
    }
    transform().setPosition(DashPosition);
    if (auto* rb = gameObject().getComponent<engine::Rigidbody>()) rb->setVelocity({0, 0});
}

void Raybringer::removePathObjects() {
    if (engine::GameObject* o = lrgo.get()) world().destroy(o);
    if (engine::GameObject* o = _ray.get()) world().destroy(o);
}

void Raybringer::OnEnemyRemoved() {
    removePathObjects();
}

// A boss that goes without dying (the scene ends, a test clears it) takes its path with it too.
void Raybringer::onDestroy() {
    removePathObjects();
}

void Raybringer::fields(engine::Fields<Raybringer>& f) {
    f("HealthGates", &Raybringer::HealthGates)("Timers", &Raybringer::Timers);
    f("AimPercentage", &Raybringer::AimPercentage)("DashDistance", &Raybringer::DashDistance);
    f("LineThickness", &Raybringer::LineThickness)("DashPosition", &Raybringer::DashPosition);
    f("UsePrefab", &Raybringer::UsePrefab)("RayPrefab", &Raybringer::RayPrefab);
    f("_ray", &Raybringer::_ray)("lrgo", &Raybringer::lrgo);
    f("LineMaterial", &Raybringer::LineMaterial);
    f("AimColor", &Raybringer::AimColor)("ChargeColor", &Raybringer::ChargeColor);
}

}  // namespace dashlight
