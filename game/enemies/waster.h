#pragma once
// An enemy that burns itself out firing: once spawned in, it fires a fan of three bullets at the
// figure every shotFrequency seconds and pays one hit point per volley. The volley fired with its
// last hit point is its last: it then vanishes without a trace (no score, no kill).
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/enemies/enemy_kind.h"

namespace dashlight {

class BasicEnemy;

class Waster : public EnemyKind {
  public:
    static constexpr float shotFrequency = 1.0f;
    // The fan: each bullet's direction turned from the line to the figure by these degrees, in order.
    static constexpr float fanAngles[3] = {-30, 0, 30};

    engine::TemplateRef bulletPrefab;

    // v turned counter-clockwise by deg degrees.
    static engine::Vec2 Rotate(engine::Vec2 v, float deg);

    float timer() const { return shotTimer; }

    void onStart() override;
    void onUpdate() override;

    static void fields(engine::Fields<Waster>& f) { f("bulletPrefab", &Waster::bulletPrefab); }

  private:
    void Shoot();

    float shotTimer = 0;
    engine::Ref<BasicEnemy> baseEnemy;
};

}  // namespace dashlight
