#pragma once
// Pioneer star: marked enemies leave a small star where they die.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class PioneerStar : public BaseUpgrade {
public:
    float GrowthTime = 1.5f;
    engine::TemplateRef PioneerStarPrefab;
    static constexpr int PioneerRate = 10;
    static inline bool BossOverride = false;
    // Whether an enemy that has just grown strong carries the pioneer mark.
    static bool EnemyMarkAttempt();
    static void fields(engine::Fields<PioneerStar>& f) {
        baseFields(f);
        f("GrowthTime", &PioneerStar::GrowthTime)("PioneerStarPrefab", &PioneerStar::PioneerStarPrefab);
    }
};

}  // namespace dashlight
