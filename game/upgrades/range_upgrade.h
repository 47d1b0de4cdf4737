#pragma once
// Range: the jump range grows with the no-hit combo, up to a cap.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class RangeUpgrade : public BaseUpgrade {
public:
    float DistancePerCombo = 0.2105f;
    float DistanceBonusCap = 4;
    static inline int TitanSlayerLimit = 30;
    static void fields(engine::Fields<RangeUpgrade>& f) {
        baseFields(f);
        f("DistancePerCombo", &RangeUpgrade::DistancePerCombo)("DistanceBonusCap", &RangeUpgrade::DistanceBonusCap);
    }
};

}  // namespace dashlight
