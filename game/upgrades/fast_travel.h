#pragma once
// Fast travel: a map of the stars from which the figure jumps to any of them. The map control opens
// the map; a star's travel button picks that star and, with the map open, sends the figure there.
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "game/upgrades/base_upgrade.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class FastTravel : public BaseUpgrade {
  public:
    // Camera zoom of the map view.
    static inline float DisplayAreaOrth = 75;
    // The star map is open: touches are ignored and jumps are not clamped.
    static inline bool MapToggled = false;
    static inline const bool MapToggledResets_ = engine::World::restoreWhenEnding(MapToggled);

    // The map control: opens the map, or, with the map open, jumps to the chosen star and closes it.
    // The listeners run first, owned or not.
    void Execute(engine::World& world) override;
    // A star's travel button: picks its star, then acts as the map control.
    void SetTarget(engine::World& world, engine::GameObject* t);

    // The chosen destination; empty before a choice or once the star is gone with its scene.
    engine::GameObject* targetStar() const { return TargetStar.get(); }

    static void fields(engine::Fields<FastTravel>& f) { baseFields(f); }

  private:
    engine::Ref<engine::GameObject> TargetStar;
};

}  // namespace dashlight
