/*
 * Routes the pointer and typed text to a world's widgets, at most once per frame. process() reads
 * the input; handlePointer() finds the topmost graphic under the pointer, climbs from it to a
 * button or input field, and updates the pressed, selected, hovered and focused references.
 * handleTyping() then feeds the focused field, so a press that moves focus takes effect before
 * that frame's text is delivered.
 */
#include "engine/ui/ui_system.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

namespace engine {

UISystem* UISystem::find(World& world) {
    return world.findFirst<UISystem>(true);
}

UISystem& UISystem::ensure(World& world) {
    if (UISystem* u = find(world)) return *u;
    GameObject* o = world.createObject("EventSystem");
    o->keepAcrossLoads();
    return *o->addComponent<UISystem>();
}

bool UISystem::pointerOverUI(World& world) {
    UISystem* u = find(world);
    if (!u) return false;
    // Handling this frame's input first keeps the answer from depending on whether the caller runs
    // before or after the UI's own turn.
    u->process();
    return u->pointerOverWidget();
}

Vec2 UISystem::windowSizeOf(World& world) {
    const UISystem* u = find(world);
    return u ? u->windowSize() : world.context().screen().size();
}

Vec2 UISystem::windowSize() const {
    // A stored width above zero takes precedence over the screen's size.
    return windowSize_.x > 0 ? windowSize_ : context().screen().size();
}

void UISystem::process() {
    uint64_t frame = world().time().frameCount;
    if (frame == processedFrame_) return;
    // Marked before any handling, so a click handler that calls pointerOverUI() does not start the
    // same frame's input again.
    processedFrame_ = frame;
    Input& in = world().input();
    handlePointer(in.pointerPosition(), in.pointerDown(), in.pointerHeld(), in.pointerUp(), !in.touchScreen());
    handleTyping(in.textTyped(), in.backspaces(), in.keyDown(SDLK_RETURN) || in.keyDown(SDLK_KP_ENTER));
}

template <class T>
T* UISystem::bubble(Graphic* g) const {
    // A press on a button's label reaches the button this way. The root canvas's own object is
    // still checked for T before the climb stops.
    for (GameObject* o = &g->gameObject(); o; o = o->transform().parent()) {
        if (auto* t = o->getComponent<T>()) return t;
        if (o->getComponent<Canvas>() && o->getComponent<Canvas>()->isRoot()) break;
    }
    return nullptr;
}

void UISystem::raycastAll(Vec2 p, std::vector<Graphic*>& out) {
    out.clear();
    auto canvases = world().findAll<Canvas>();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(), [](Canvas* c) { return !c->isRoot(); }),
                   canvases.end());
    // Top first: overlays above world canvases, then higher sorting order, then the later one.
    std::sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->renderMode == CanvasRenderMode::Overlay, bo = b->renderMode == CanvasRenderMode::Overlay;
        if (ao != bo) return ao;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->serial() > b->serial();
    });
    Vec2 win = windowSize();
    // The hits must arrive topmost first, because handlePointer() takes the front one as the
    // widget under the pointer.
    for (Canvas* c : canvases) c->raycast(p, win, out);
}

bool UISystem::isOverWidget(Vec2 p) {
    raycastAll(p, hits_);
    return !hits_.empty();
}

void UISystem::handlePointer(Vec2 pos, bool down, bool held, bool up, bool hoverable) {
    raycastAll(pos, hits_);
    bool hit = !hits_.empty();
    // Only the topmost widget takes the pointer; what it covers gets nothing.
    Button* button = hit ? bubble<Button>(hits_.front()) : nullptr;
    InputField* field = hit ? bubble<InputField>(hits_.front()) : nullptr;

    if (down) {
        pressStartedOnWidget_ = hit;
        Button* armed = button && button->isInteractable() ? button : nullptr;
        // A new press ends an earlier one that is still armed, without a click.
        if (Button* old = pressed_.get()) old->setPressed(false);
        pressed_ = armed;
        if (armed) armed->setPressed(true);
        // Pressing empty space or a disabled button clears the selection, as armed is then null.
        if (selected_.get() != armed) {
            if (Button* old = selected_.get()) old->setSelected(false);
            selected_ = armed;
            if (armed) armed->setSelected(true);
        }
        // A press anywhere except on a usable field takes the focus away, which ends the current
        // edit.
        setFocus(field && field->interactable && field->isActiveAndEnabled() ? field : nullptr);
    }

    // A mouse highlights what it hovers; a finger only what it is pressing.
    Button* hover = (hoverable || held || down) ? button : nullptr;
    if (hovered_.get() != hover) {
        if (Button* old = hovered_.get()) old->setHovered(false);
        hovered_ = hover;
        if (hover) hover->setHovered(true);
    }

    if (up) {
        Button* p = pressed_.get();
        // Cleared before click(), so a handler that asks for pressedButton() gets null.
        pressed_.reset();
        if (p) {
            p->setPressed(false);
            // Releasing over another widget cancels the click; sliding off and back before release
            // still clicks.
            if (p == button && p->isInteractable()) p->click();
        }
        // A lifted finger no longer points at anything, so its highlight goes with the press.
        if (!hoverable) {
            if (Button* old = hovered_.get()) old->setHovered(false);
            hovered_.reset();
        }
    }

    // A press that began on a widget stays the UI's until it ends, even if the widget hides.
    overWidget_ = hit || (pressStartedOnWidget_ && (held || up || down));
    // Kept through the release frame, so the release also counts as the UI's; the first idle frame
    // clears it.
    if (!held && !down && !up) pressStartedOnWidget_ = false;
}

void UISystem::handleTyping(std::string_view text, int backspaces, bool submit) {
    InputField* f = focused_.get();
    if (!f) return;
    // A field that was hidden or disabled while focused loses the focus, and this frame's typing
    // is dropped.
    if (!f->isActiveAndEnabled()) {
        setFocus(nullptr);
        return;
    }
    // Erasing before inserting: within one frame that is the usual order of a correction.
    for (int i = 0; i < backspaces; ++i) f->backspace();
    f->insert(text);
    // Submitting comes last, so onEndEdit receives the characters typed in the same frame as
    // Enter.
    if (submit) setFocus(nullptr);
}

void UISystem::setFocus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    // Updated before the callbacks, so an onEndEdit handler already sees the new field as focused.
    // The old field must blur before the new one focuses, since blur() stops SDL's text input and
    // would otherwise switch off what focus() had just started.
    focused_ = field;
    if (old) old->blur();
    if (field) field->focus();
}

InputField* UISystem::focusedField() const { return focused_.get(); }
Button* UISystem::pressedButton() const { return pressed_.get(); }
Button* UISystem::selectedButton() const { return selected_.get(); }

void UISystem::onDestroy() {
    // Ends the edit, so SDL's text input does not stay on after the system is gone.
    if (InputField* f = focused_.get()) f->blur();
}

}  // namespace engine
