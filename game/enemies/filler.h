#pragma once
// The filler: a dark-sector enemy that mends itself, one hit point every few seconds, up to full
// strength, where its dark area opens. A hurt puts the mending back by two seconds.
#include "game/enemies/dark_sector_enemy.h"

namespace dashlight {

class Filler : public DarkSectorEnemy {
  public:
    static constexpr float regenFrequency = 3.0f;
    float regenTimer = 0;

    void OnEnemyHurt() override { regenTimer = -2; }
    void onUpdate() override;

    static void fields(engine::Fields<Filler>& f);
};

}  // namespace dashlight
