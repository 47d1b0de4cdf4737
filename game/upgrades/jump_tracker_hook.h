#pragma once
// Hooks the pull's jump tracker into the jump-end list of the hub on the same object: the pull's
// Execute sits in the jump-start list like any upgrade, its tracker needs the end of every jump.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "game/upgrades/pull.h"

namespace dashlight {

class JumpTrackerHook : public engine::Component {
  public:
    engine::AssetRef<Pull> Upgrade;

    void onCreate() override;

    static void fields(engine::Fields<JumpTrackerHook>& f) { f("Upgrade", &JumpTrackerHook::Upgrade); }
};

}  // namespace dashlight
