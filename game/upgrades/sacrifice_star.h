#pragma once
// Sacrifice star: a run that has scored enough leaves a large star where the figure stands.
#include <cstdint>

#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class SacrificeStar : public BaseUpgrade {
public:
    // The least run score for a star.
    int32_t ScoreRequirement = 1000;
    float GrowthTime = 3;
    engine::TemplateRef StarPrefab;
    static void fields(engine::Fields<SacrificeStar>& f) {
        baseFields(f);
        f("ScoreRequirement", &SacrificeStar::ScoreRequirement)("GrowthTime", &SacrificeStar::GrowthTime);
        f("StarPrefab", &SacrificeStar::StarPrefab);
    }
    // A large star where the figure stands, or just beside the territory it stands in.
    void Execute(engine::World& world) override;
};

}  // namespace dashlight
