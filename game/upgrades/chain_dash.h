#pragma once
// Chain dash: a tap after a dash has hit something re-targets the dash mid-flight, and time slows
// with every link of the chain. The player tests Unlocked itself; the hub applies the ratios.
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class ChainDash : public BaseUpgrade {
public:
    // Class-wide tuning of the slow motion.
    static inline float TimeRatioBase = 0.66f;
    static inline float TimeRatioMinimum = 0.33f;
    static inline int MaxSlowmoDash = 20;

    void Execute(engine::World& world) override { BaseUpgrade::Execute(world); }
    static void fields(engine::Fields<ChainDash>& f) { baseFields(f); }
};

}  // namespace dashlight
