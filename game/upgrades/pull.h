#pragma once
// Pull: jump back onto the marker where the last jump began, and the enemies behind the figure are
// flung toward the jump's destination, so the dash sweeps through them.
//
// Execute runs at every jump start (the figure has just taken its new target) and SetTracker at
// every jump end, once per jump, between that jump's Execute and the next one's. A chain re-aim
// counts as a new jump. The tracking state lives with the asset, across runs and scene loads.
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/upgrades/base_upgrade.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class Pull : public BaseUpgrade {
  public:
    float SkillTriggerDistance = 0.2f;
    // Pull radius as a fraction of the jump range.
    float PullRangeMultiplier = 0.5f;
    // Half-width, in degrees, of the pulled cone behind the figure.
    float SkillAngle = 45;
    // Speed given to pulled enemies, units per second.
    float SkillForce = 10;
    engine::TemplateRef JumpTrackerPrefab;

    void Execute(engine::World& world) override;
    void SetTracker(engine::World& world);

    engine::Vec2 jumpOrigin() const { return jumpingFrom; }
    engine::Vec2 trackerSpot() const { return LastJumpTracker; }
    engine::GameObject* trackerMarker() const { return _trackerSprite.get(); }

    static void fields(engine::Fields<Pull>& f) {
        baseFields(f);
        f("SkillTriggerDistance", &Pull::SkillTriggerDistance)("PullRangeMultiplier",
                                                               &Pull::PullRangeMultiplier);
        f("SkillAngle", &Pull::SkillAngle)("SkillForce", &Pull::SkillForce)("JumpTrackerPrefab",
                                                                            &Pull::JumpTrackerPrefab);
    }

  private:
    engine::Vec2 jumpingFrom{0, 0};
    engine::Vec2 LastJumpTracker{0, 0};
    engine::Ref<engine::GameObject> _trackerSprite;
};

}  // namespace dashlight
