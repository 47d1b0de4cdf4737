#pragma once
// A pressable widget. It shows its state on its target image by swapping sprites (when a sprite is
// given for the state) and tinting: normal, highlighted (pointer over it), pressed, selected (the
// last one pressed) and disabled (not interactable). A press is a pointer going down and up over
// it; then onClick runs its listeners.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Image;

class Button : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    SpriteRef normalSprite, highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    Color normalColor = Color::white();
    Color highlightedColor{0.92f, 0.96f, 1, 1};
    Color pressedColor{0.72f, 0.76f, 0.84f, 1};
    Color selectedColor = Color::white();
    Color disabledColor{0.6f, 0.6f, 0.65f, 0.5f};
    Ref<Image> targetGraphic;  // empty: the Image on this object

    UIEvent<> onClick;

    static void fields(Fields<Button>& f) {
        f("interactable", &Button::interactable);
        f("normalSprite", &Button::normalSprite);
        f("highlightedSprite", &Button::highlightedSprite);
        f("pressedSprite", &Button::pressedSprite);
        f("selectedSprite", &Button::selectedSprite);
        f("disabledSprite", &Button::disabledSprite);
        f("normalColor", &Button::normalColor);
        f("highlightedColor", &Button::highlightedColor);
        f("pressedColor", &Button::pressedColor);
        f("selectedColor", &Button::selectedColor);
        f("disabledColor", &Button::disabledColor);
        f("targetGraphic", &Button::targetGraphic);
    }

    State state() const;
    // Runs the listeners, as a completed press does (nothing when not interactable).
    void click();
    // Whether it reacts to the pointer now: interactable, enabled and active.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }

    // The event system reports the pointer through these.
    void setHovered(bool on) { hovered_ = on; }
    void setPressed(bool on) { pressed_ = on; }
    void setSelected(bool on) { selected_ = on; }

    Image* target() const;
    // Shows the current state on the target (also done every frame).
    void applyState();

    void onEnable() override { applyState(); }
    void onDisable() override;
    void onLateUpdate() override { applyState(); }

private:
    bool hovered_ = false, pressed_ = false, selected_ = false;
};

}  // namespace engine
