/*
 * Translates one SDL event into an InputEvent and feeds it to the input, which queues it for its
 * next frame. Event kinds without a counterpart return early, so nothing is fed for them. Key
 * codes pass through as SDL's own, and going to the background counts as losing focus, just as
 * minimising does.
 */
#include "input/feed_sdl_event.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

void feedSdlEvent(Input& input, const SDL_Event& ev, float windowWidth, float windowHeight) {
    InputEvent e;
    switch (ev.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The input marks the touch screen when the touch is applied, so a replay sees it switch on the
            // same frame.
            e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                     : ev.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                               : InputEvent::Type::TouchMove;
            // SDL's finger ids are 64-bit. Keeping the low 31 bits gives an int that is never
            // negative, which matters because the input uses -1 for no pointer finger.
            e.id = static_cast<int>(ev.tfinger.fingerId & 0x7fffffff);
            e.position = {ev.tfinger.x * windowWidth, ev.tfinger.y * windowHeight};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            // Left is 0 and right is 1; the middle and any further buttons share 2.
            e.id = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            e.position = {float(ev.button.x), float(ev.button.y)};
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::MouseMove;
            e.position = {float(ev.motion.x), float(ev.motion.y)};
            break;
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::Scroll;
            // The precise value is used unless it is zero; then the whole-step count stands in.
            e.amount = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : float(ev.wheel.y);
            // SDL reports reversed scrolling with the opposite sign, so it is turned back here.
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) e.amount = -e.amount;
            break;
        case SDL_KEYDOWN:
            // A held key keeps sending these; only the first counts as a press.
            if (ev.key.repeat) return;
            e.type = InputEvent::Type::KeyDown;
            e.id = ev.key.keysym.sym;
            break;
        case SDL_KEYUP:
            e.type = InputEvent::Type::KeyUp;
            e.id = ev.key.keysym.sym;
            break;
        case SDL_TEXTINPUT:
            e.type = InputEvent::Type::Text;
            e.text = ev.text.text;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                e.type = InputEvent::Type::FocusLost;
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     ev.window.event == SDL_WINDOWEVENT_RESTORED)
                e.type = InputEvent::Type::FocusGained;
            else
                return;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            e.type = InputEvent::Type::FocusLost;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            e.type = InputEvent::Type::FocusGained;
            break;
        default:
            return;
    }
    input.feed(e);
}

}  // namespace engine
