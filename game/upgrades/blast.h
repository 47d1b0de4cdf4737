#pragma once
// Blast: every fifth landing sets off a blast around the figure.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class Blast : public BaseUpgrade {
public:
    float BlastRangeMult = 0.25f;
    engine::TemplateRef BlastPrefab;
    static void fields(engine::Fields<Blast>& f) {
        baseFields(f);
        f("BlastRangeMult", &Blast::BlastRangeMult)("BlastPrefab", &Blast::BlastPrefab);
    }
};

}  // namespace dashlight
