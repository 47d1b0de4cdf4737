/*
 * Connects two HUD buttons to the fast-travel upgrade and sets their visibility again from its
 * state every frame. Closing only clears the shared MapToggled flag, which the next Refresh picks
 * up.
 */
#include "game/upgrades/map_control.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace dashlight {

void MapControl::onCreate() {
    // The listeners hold a reference instead of a bare this, so a click after the control is gone
    // finds null and does nothing.
    engine::Ref<MapControl> self = this;
    if (engine::Button* b = MapButton.get())
        b->onClick.addListener([self] {
            if (MapControl* c = self.get()) c->PressMap();
        });
    if (engine::Button* b = CloseButton.get())
        b->onClick.addListener([self] {
            if (MapControl* c = self.get()) c->PressClose();
        });
    Refresh();
}

void MapControl::PressMap() {
    if (FastTravel* ft = Upgrade.get()) ft->Execute(world());
}

void MapControl::PressClose() {
    FastTravel::MapToggled = false;
}

void MapControl::Refresh() {
    const bool owned = Upgrade && Upgrade->Unlocked;
    if (engine::Button* b = MapButton.get())
        if (b->gameObject().activeSelf() != owned) b->gameObject().setActive(owned);
    const bool open = owned && FastTravel::MapToggled;
    if (engine::Button* b = CloseButton.get())
        if (b->gameObject().activeSelf() != open) b->gameObject().setActive(open);
}

}  // namespace dashlight
