#include "game/upgrades/star_travel_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/player/player.h"
#include "game/upgrades/fast_travel.h"

namespace dashlight {

void StarTravelButton::onCreate() {
    if (auto* button = gameObject().getComponent<engine::Button>()) {
        engine::Ref<StarTravelButton> self = this;
        button->onClick.addListener([self] {
            if (StarTravelButton* b = self.get()) b->Press();
        });
    }
}

engine::GameObject* StarTravelButton::star() const {
    engine::GameObject* o = &gameObject();
    for (engine::GameObject* up = o; up; up = up->transform().parent())
        if (up->compareTag("Star")) return up;
    return nullptr;
}

void StarTravelButton::Press() {
    Player* player = Player::GetPlayer;
    engine::GameObject* s = star();
    if (!player || !player->HyperspaceUpgrade || !s) return;
    player->HyperspaceUpgrade->SetTarget(s);
}

}  // namespace dashlight
