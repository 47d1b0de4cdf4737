/*
 * Derives a visual state from the interaction flags and pushes that state's sprite and tint onto
 * an image. The state is computed on demand, not stored, so applyState has to run after a flag
 * changes for the image to follow.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace engine {

Button::State Button::state() const {
    if (!interactable) return State::Disabled;
    // The order of these tests is the priority. A button held with the pointer moved off it falls
    // through to Selected or Normal.
    if (pressed_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    if (selected_) return State::Selected;
    return State::Normal;
}

void Button::click() {
    if (!isInteractable()) return;
    onClick.invoke();
}

Image* Button::target() const {
    if (Image* t = targetGraphic.get()) return t;
    return gameObject().getComponent<Image>();
}

void Button::applyState() {
    Image* img = target();
    if (!img) return;
    const SpriteRef* s = &normalSprite;
    const Color* c = &normalColor;
    switch (state()) {
        case State::Normal: break;
        case State::Highlighted: s = &highlightedSprite, c = &highlightedColor; break;
        case State::Pressed: s = &pressedSprite, c = &pressedColor; break;
        case State::Selected: s = &selectedSprite, c = &selectedColor; break;
        case State::Disabled: s = &disabledSprite, c = &disabledColor; break;
    }
    // A state without its own sprite keeps the normal one (or the image's own).
    img->overrideSprite = !s->empty() ? *s : normalSprite;
    img->tint = *c;
}

void Button::onDisable() {
    // Cleared before applyState, which would otherwise leave the highlighted or pressed look on
    // the image.
    hovered_ = pressed_ = false;
    applyState();
}

}  // namespace engine
