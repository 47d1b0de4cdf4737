#pragma once
// Star territories. Every star claims a circle: a circle collider on the layer "Territory Colliders"
// somewhere in the star's object tree. A new star is refused where its territory would overlap one
// that is already there, so stars keep their distance from each other.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {
class Collider;
class World;
}  // namespace engine

namespace dashlight {

class Territory {
  public:
    static constexpr const char* LayerName = "Territory Colliders";

    // The mask of the territory layer, for queries.
    static uint32_t Mask();
    static bool IsTerritory(const engine::Collider& c);

    // The territory radius a star template gives its stars: the collider's own radius (not scaled) of
    // the first circle collider on the territory layer, the template's own object first, then its
    // children depth first. Empty when there is none, when its radius is -1 (unset), or when there is
    // no such template.
    static std::optional<float> RadiusOf(engine::World& world, const engine::TemplateRef& tpl);

    // The territory colliders overlapping a circle, in the order the physics query returns them.
    static std::vector<engine::Collider*> Overlapping(engine::World& world, engine::Vec2 center,
                                                      float radius);
};

}  // namespace dashlight
