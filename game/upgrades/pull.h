#pragma once
// Pull: enemies near the take-off point are drawn along behind the dash.
#include "engine/core/fields.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class Pull : public BaseUpgrade {
public:
    float SkillTriggerDistance = 0.2f;
    float PullRangeMultiplier = 0.5f;
    float SkillAngle = 45;
    float SkillForce = 10;
    engine::TemplateRef JumpTrackerPrefab;
    static void fields(engine::Fields<Pull>& f) {
        baseFields(f);
        f("SkillTriggerDistance", &Pull::SkillTriggerDistance)("PullRangeMultiplier", &Pull::PullRangeMultiplier);
        f("SkillAngle", &Pull::SkillAngle)("SkillForce", &Pull::SkillForce)("JumpTrackerPrefab", &Pull::JumpTrackerPrefab);
    }
};

}  // namespace dashlight
