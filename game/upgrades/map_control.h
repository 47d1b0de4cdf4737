#pragma once
// The fast-travel map control on the game's HUD. Its map button runs the upgrade (opens the map, or
// with the map open travels to the chosen star); its close button shuts the map without travelling,
// the way out when no star has been chosen. Both show only while the upgrade is owned, the close
// button only while the map is open.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "game/upgrades/fast_travel.h"

namespace engine {
class Button;
}

namespace dashlight {

class MapControl : public engine::Component {
  public:
    engine::AssetRef<FastTravel> Upgrade;
    engine::Ref<engine::Button> MapButton;
    engine::Ref<engine::Button> CloseButton;

    void PressMap();
    void PressClose();
    // Shows the buttons for the upgrade and the map of this moment.
    void Refresh();

    void onCreate() override;
    void onUpdate() override { Refresh(); }

    static void fields(engine::Fields<MapControl>& f) {
        f("Upgrade", &MapControl::Upgrade)("MapButton", &MapControl::MapButton)("CloseButton",
                                                                                &MapControl::CloseButton);
    }
};

}  // namespace dashlight
