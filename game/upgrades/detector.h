#pragma once
// Detector: radars point at the nearest star.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class Detector : public BaseUpgrade {
  public:
    static void fields(engine::Fields<Detector>& f) { baseFields(f); }
};

}  // namespace dashlight
