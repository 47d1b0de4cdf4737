/*
 * Keeps the edited string of a text field and mirrors it into a Text component, with a placeholder
 * enabled while the string is empty. Each edit changes text_, pushes it to the display through
 * refresh(), and only then raises onValueChanged, so listeners find the display up to date.
 * focus() and blur() bracket SDL's text input, and blur() also raises onEndEdit.
 */
#include "engine/ui/input_field.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "ui/utf8.h"

namespace engine {

namespace {
// Text input needs the video subsystem; tests and headless runs may have none.
void startTextInput(const Rect& r) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Rect sr{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    SDL_SetTextInputRect(&sr);
    SDL_StartTextInput();
}
void stopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}
}  // namespace

void InputField::setTextWithoutNotify(std::string t) {
    // The limit counts code points, not bytes; zero or a negative limit means no limit.
    text_ = characterLimit > 0 ? std::string(utf8::prefix(t, static_cast<size_t>(characterLimit))) : std::move(t);
    refresh();
}

void InputField::setText(std::string t) {
    std::string before = text_;
    setTextWithoutNotify(std::move(t));
    // Compared after trimming: with limit 3 and "abc" held, setting "abcd" raises nothing.
    if (text_ != before) onValueChanged.invoke(text_);
}

void InputField::insert(std::string_view s) {
    if (s.empty() || !interactable) return;
    std::string_view add = s;
    if (characterLimit > 0) {
        size_t have = utf8::length(text_);
        // The text can already exceed a limit lowered later; 5 minus 7 in size_t would wrap to a
        // huge room.
        size_t room = have >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - have;
        add = utf8::prefix(s, room);
    }
    if (add.empty()) return;
    text_.append(add);
    refresh();
    onValueChanged.invoke(text_);
}

void InputField::backspace() {
    if (text_.empty() || !interactable) return;
    utf8::popBack(text_);
    refresh();
    onValueChanged.invoke(text_);
}

void InputField::focus() {
    if (focused_ || !interactable) return;
    focused_ = true;
    // The blink is timed from here, so a newly focused field starts with its caret visible.
    focusTime_ = world().time().unscaledTime;
    startTextInput(UIRect::of(gameObject()).screenRect());
    refresh();
}

void InputField::blur() {
    if (!focused_) return;
    focused_ = false;
    stopTextInput();
    refresh();
    onEndEdit.invoke(text_);
}

void InputField::onDisable() { blur(); }

void InputField::refresh() {
    Text* t = textComponent.get();
    Text* ph = placeholder.get();
    if (t) {
        t->text = text_;
        t->editing = focused_;
        // The caret blinks at 2 Hz while focused.
        double now = world().time().unscaledTime;
        t->showCaret = focused_ && std::fmod(now - focusTime_, 1.0) < 0.5;
    }
    // When both references name the same Text, hiding it would hide the typed text.
    if (ph && ph != t) ph->setEnabled(text_.empty());
}

}  // namespace engine
