#pragma once
// The boss that aims and dashes, in a repeating three-beat cycle: it aims at the figure and shows the
// path it will take; it locks that path and charges, showing it in a second colour; then it dashes
// to the end of the path at once and hurts the figure if the path crosses it. The cycle shortens as
// the boss loses hit points. It sits beside a BasicEnemy, which recalculates the cycle when the boss
// is hurt and removes the path's line or ray object when it dies.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "engine/render/line_renderer.h"
#include "game/enemies/enemy_kind.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace dashlight {

class Raybringer : public EnemyKind {
  public:
    // How the drawn path looks: the line renderer has no material of its own, so the blend and
    // the edge are what the line's material carries here; its colour is the line's colour.
    struct LineLook {
        bool additive = true;
        bool softEdges = true;
        static constexpr bool isRecord = true;
        static void fields(engine::Fields<LineLook>& f) {
            f("additive", &LineLook::additive)("softEdges", &LineLook::softEdges);
        }
    };

    // Hit-point thresholds in rising order, and the cycle length for each; the last timer applies
    // above the highest gate.
    std::vector<int> HealthGates{10, 20};
    std::vector<float> Timers{1, 2, 3};
    float AimPercentage = 0.5f;  // share of the cycle spent aiming
    float DashDistance = 5;
    float LineThickness = 0.1f;   // width of the drawn path; the dash sweeps half of it either side
    engine::Vec3 DashPosition{};  // where the coming dash ends
    // Show the path with a copy of RayPrefab (a child of the boss) instead of a drawn line.
    bool UsePrefab = false;
    engine::TemplateRef RayPrefab;
    engine::Ref<engine::GameObject> _ray;
    engine::Ref<engine::GameObject> lrgo;  // holds the line renderer
    LineLook LineMaterial;
    engine::Color AimColor = engine::Color::white();
    engine::Color ChargeColor = engine::Color::black();

    // The beat lengths from the boss's hit points now.
    void CalculateDashTimer();
    // One cycle: aim, charge, dash; then the next cycle.
    engine::Sequence RaybringerCoroutine();

    float cycleLength() const { return _t; }
    float aimTime() const { return _aimTimer; }
    float chargeTime() const { return _chargeTimer; }
    bool charging() const { return _charging; }
    engine::LineRenderer* line() const { return lr.get(); }

    void OnEnemyHurt() override { CalculateDashTimer(); }
    void OnEnemyRemoved() override;

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<Raybringer>& f);

  private:
    void ExecuteDash();
    void DrawLine(engine::Vec2 start, engine::Vec2 end, engine::Color color);
    void PositionRay(engine::Vec2 start, engine::Vec2 end);
    void removePathObjects();

    float _t = 0;
    float _aimTimer = 0;
    float _chargeTimer = 0;
    bool _charging = false;
    engine::Ref<engine::LineRenderer> lr;
};

}  // namespace dashlight
