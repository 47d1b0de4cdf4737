#pragma once
// Flags for the language controls, drawn once: "sprites/flags/en" (a red cross on white),
// "sprites/flags/de" (black, red and gold bands) and "sprites/flags/fr" (blue, white and red).
namespace engine {
class SpriteLibrary;
}

namespace dashlight {

void EnsureFlagSprites(engine::SpriteLibrary& lib);

}  // namespace dashlight
