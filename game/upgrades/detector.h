#pragma once
// Detector: the radars circling the figure point at the nearest star (and whatever else they are
// tuned to). Without it they never pick a target and stay hidden.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class Detector : public BaseUpgrade {
  public:
    // Hooked to a hub list by the scene: every radar in the scene looks for its nearest target.
    void Execute(engine::World& world) override;
    static void fields(engine::Fields<Detector>& f) { baseFields(f); }
};

}  // namespace dashlight
