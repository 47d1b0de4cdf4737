#pragma once
// Sacrifice star: trades run score for a large star where the figure stands.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class SacrificeStar : public BaseUpgrade {
public:
    float ScoreRequirement = 1000;
    float GrowthTime = 3;
    engine::TemplateRef StarPrefab;
    static void fields(engine::Fields<SacrificeStar>& f) {
        baseFields(f);
        f("ScoreRequirement", &SacrificeStar::ScoreRequirement)("GrowthTime", &SacrificeStar::GrowthTime);
        f("StarPrefab", &SacrificeStar::StarPrefab);
    }
};

}  // namespace dashlight
