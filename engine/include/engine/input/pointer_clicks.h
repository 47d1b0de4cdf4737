#pragma once
// Release over a world object's collider: when the primary pointer goes down over a collider and comes
// up over the same one, every enabled component of that object hears onPointerClick(). Colliders are
// found under the pointer through the main camera; the topmost is the one created last.
#include "engine/core/handle.h"

namespace engine {

class World;
class Collider;

class PointerClicks {
public:
    // Call once per frame after the input was read (the game calls it before the frame's updates).
    void update(World& world);

private:
    Ref<Collider> pressed_;
};

}  // namespace engine
