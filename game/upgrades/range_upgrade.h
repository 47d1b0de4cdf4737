#pragma once
// Range: the jump range grows with the no-hit combo, up to a cap, and a long enough combo lets the
// dash break into the big enemies it otherwise passes. Run from the hub's lists (jump start and end),
// so the range follows the combo of the moment; between runs of Execute both keep their last values.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class RangeUpgrade : public BaseUpgrade {
  public:
    float DistancePerCombo = 0.2105f;
    float DistanceBonusCap = 4;
    // The no-hit combo from which big enemies can be hurt.
    static inline int TitanSlayerLimit = 30;

    void Execute(engine::World& world) override;

    static void fields(engine::Fields<RangeUpgrade>& f) {
        baseFields(f);
        f("DistancePerCombo", &RangeUpgrade::DistancePerCombo)("DistanceBonusCap",
                                                               &RangeUpgrade::DistanceBonusCap);
    }
};

}  // namespace dashlight
