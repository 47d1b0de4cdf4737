#pragma once
// The game's procedural sprites ("sprites/glow", "sprites/hexagon", "sprites/icon-play", ...): soft
// lights, the figure's rounds, stars, enemy shapes, sliced panels and bars, button icons and
// pointers. Every square sprite is one world unit wide; tintable ones are white with alpha.

namespace engine {
class SpriteLibrary;
}

namespace dashlight {

// Paints every game sprite into the library. Sprites already there are kept, so calling it again
// (each test fixture that draws the game's sprites does) costs nothing.
void registerGameSprites(engine::SpriteLibrary& library);

}  // namespace dashlight
