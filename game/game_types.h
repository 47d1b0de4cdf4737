#pragma once
namespace dashlight {
// Registers every game component and asset type with the type registry, so scene and template files
// can name them. Each subsystem adds its types in game_types.cpp.
void registerGameTypes();
}  // namespace dashlight
