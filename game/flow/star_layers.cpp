/*
 * Registers the layer on the first call and keeps its mask.
 */
#include "game/flow/star_layers.h"

#include "engine/physics/physics.h"

namespace dashlight {

uint32_t starLayers() {
    static const uint32_t mask = 1u << engine::Layers::add("Stars");
    return mask;
}

}  // namespace dashlight
