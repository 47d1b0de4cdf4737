#pragma once
// The stalker: a dark-sector enemy that grows by pouncing at the figure and by following its jumps.
// One stalker grows at a time; a young stalker that turns up meanwhile is absorbed into it. At full
// strength it matures for good: it stops chasing and opens its dark area.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/enemies/dark_sector_enemy.h"

namespace dashlight {

class Stalker : public DarkSectorEnemy {
  public:
    // The one stalker growing now; a destroyed one reads as none.
    static inline engine::Ref<Stalker> GrowingStalker;
    // A growing stalker moving faster than this is not repositioned.
    static inline float RepositionVelocityLimit = 0.1f;

    bool Matured = false;
    float PounceTime = 1;
    // Pounce clock; set back to -1 by a hurt.
    float _pounce = -1;
    float PounceForce = 20;
    // Where the figure's current jump began.
    engine::Vec2 target{};

    void OnEnemyHurt() override { _pounce = -1; }
    // One hit point more, and maturity at full strength.
    void HealthUp();

    // The hub's calls: aim at the figure when a jump starts, follow it there when the jump ends.
    static void SetTarget();
    static void Reposition();

    void onStart() override;
    void onDestroy() override;
    void onUpdate() override;

    static void fields(engine::Fields<Stalker>& f);

  private:
    // No aim taken yet: a stalker that began growing during a jump has nowhere to follow to.
    bool targetTaken_ = false;
};

}  // namespace dashlight
