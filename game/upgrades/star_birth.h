#pragma once
// A star made in play, once its upgrade has found it a free spot: the achievement steps, the copy of
// the template, its grow-in, its locked look during a boss fight and its travel button.
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace dashlight {

class StarBirth {
  public:
    // Small stars take the small locked look. Returns the new star, or null when the template could
    // not be copied.
    static engine::GameObject* Make(engine::World& world, const engine::TemplateRef& prefab, engine::Vec3 at,
                                    float growthTime, bool small);
};

}  // namespace dashlight
