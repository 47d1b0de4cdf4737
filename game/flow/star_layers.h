#pragma once
#include <cstdint>

namespace dashlight {

// Stars (everything tagged "Star") sit on their own layer, "Stars"; each enemy looks for stars under
// it every frame, and a mask of that one layer keeps the look cheap in a crowd. The game's start-up
// asks for it first, so the layer's number is the same in every run.
uint32_t starLayers();

}  // namespace dashlight
