#pragma once
// Flags for the language controls, drawn once: "sprites/flags/en" (a red cross on white),
// "sprites/flags/de" (black, red and gold bands) and "sprites/flags/fr" (blue, white and red).
namespace dashlight {

void EnsureFlagSprites();

}  // namespace dashlight
