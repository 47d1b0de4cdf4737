#pragma once
// Push: a tap on the figure itself costs one health, stops the figure and throws nearby enemies and
// bullets away from it; a chained enemy is stunned instead of thrown.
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

    // Hooked to the hub's jump-start list: a new jump aimed at the figure itself becomes a push.
    void Execute(engine::World& world) override;
    // The effect proper: the visual, then every collider inside the push radius is stunned or shoved.
    void DoPush();

    static void fields(engine::Fields<Push>& f) {
        baseFields(f);
        f("MaxTriggerMultiplier", &Push::MaxTriggerMultiplier)("EffectSizeMultiplier",
                                                               &Push::EffectSizeMultiplier);
        f("EffectForce", &Push::EffectForce)("StunDuration", &Push::StunDuration)("PushPrefab",
                                                                                  &Push::PushPrefab);
    }
};

}  // namespace dashlight
