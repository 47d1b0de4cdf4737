/*
 * Wires a button's click to the player's fast-travel upgrade and rescales the button with camera
 * zoom. Creation adds the listener; start records the scale that each later update multiplies. A
 * press looks up the parents for a star and does nothing without one.
 */
#include "game/upgrades/star_travel_button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/player/player.h"
#include "game/ui/ui_orientation_script.h"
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

void StarTravelButton::onStart() {
    // Kept apart from the live scale so that updates multiply the original and never compound.
    startScale_ = transform().localScale();
}

void StarTravelButton::onUpdate() {
    const Player* player = Player::GetPlayer;
    engine::Camera* cam = engine::Camera::main(world());
    if (!player || !cam) return;
    // The figure's base zoom, as its camera steps take it: portrait shows the landscape view turned.
    float base = player->defaultOrthSize;
    if (UIOrientationScript::currentIsPortrait()) base *= 16.0f / 9.0f;
    // With a base of 10, an orthographic size of 25 gives 2.5, and 5 gives 0.5, raised to 1; a
    // base of 0 or less also gives 1, avoiding the division.
    const float k = base > 0 ? std::max(1.0f, cam->orthographicSize / base) : 1.0f;
    // Set only on a change: a moved transform makes its canvas lay out again.
    const engine::Vec3 scale = startScale_ * k;
    if (!(transform().localScale() == scale)) transform().setLocalScale(scale);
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
    player->HyperspaceUpgrade->SetTarget(world(), s);
}

}  // namespace dashlight
