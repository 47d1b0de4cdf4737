#pragma once
// A hash of the simulation state: every object's name, active flag, transform and components, in
// world order, plus the random source. Cosmetic objects (GameObject::setCosmetic) are left out. Two runs with
// the same seed and input give the same value.
#include <cstdint>

namespace engine {
class World;
uint64_t stateHash(const World& world);
}  // namespace engine
