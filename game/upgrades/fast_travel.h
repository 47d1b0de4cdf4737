#pragma once
// Fast travel: a map of the stars from which the figure jumps to any of them.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class FastTravel : public BaseUpgrade {
  public:
    static inline float DisplayAreaOrth = 75;
    // The star map is open: touches are ignored and jumps are not clamped.
    static inline bool MapToggled = false;
    static void fields(engine::Fields<FastTravel>& f) { baseFields(f); }
};

}  // namespace dashlight
