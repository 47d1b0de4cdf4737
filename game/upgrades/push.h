#pragma once
// Push: a short tap pushes nearby enemies away and stuns them.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class Push : public BaseUpgrade {
public:
    float MaxTriggerMultiplier = 0.1f;
    float EffectSizeMultiplier = 0.25f;
    float EffectForce = 1;
    float StunDuration = 1;
    engine::TemplateRef PushPrefab;
    static void fields(engine::Fields<Push>& f) {
        baseFields(f);
        f("MaxTriggerMultiplier", &Push::MaxTriggerMultiplier)("EffectSizeMultiplier", &Push::EffectSizeMultiplier);
        f("EffectForce", &Push::EffectForce)("StunDuration", &Push::StunDuration)("PushPrefab", &Push::PushPrefab);
    }
};

}  // namespace dashlight
