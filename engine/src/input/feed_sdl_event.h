#pragma once
// Turns SDL's events into the input's own (touch, mouse, wheel, key, text, window focus). Only the
// display pumps SDL events, so this stays on the engine's private side.

union SDL_Event;

namespace engine {

class Input;

// Mouse events SDL synthesizes from touches are ignored; without a touch screen the left button is
// touch 0. Positions become window units from SDL's normalized touch coordinates.
void feedSdlEvent(Input& input, const SDL_Event& e, float windowWidth, float windowHeight);

}  // namespace engine
