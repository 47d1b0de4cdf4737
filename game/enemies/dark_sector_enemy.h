#pragma once
// What the two dark-sector kinds share: at full strength (8 hit points) they switch on their area, a
// child object with a circle collider, and grow it from almost nothing back to the radius it had.
// Below full strength the area is off.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/enemies/enemy_kind.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace dashlight {

class DarkSectorEnemy : public EnemyKind {
  public:
    static constexpr int fullHealth = 8;

    engine::Ref<engine::GameObject> DarkSectorArea;
    // Seconds the area takes to grow by one unit of radius.
    float AreaFillTime = 1;

    void AreaControl(int h) override;
    // The area's growth: from 0.01 back to the radius it had when the growth began.
    engine::Sequence Enlarge();

  protected:
    template <class T>
    static void areaFields(engine::Fields<T>& f) {
        f("DarkSectorArea", &T::DarkSectorArea)("AreaFillTime", &T::AreaFillTime);
    }

  private:
    // The area's graphics follow its radius: each renderer keeps the size it has at the radius the
    // area was authored with.
    void captureGraphics();
    void fitGraphics(float radius);
    struct Graphic {
        engine::Ref<engine::SpriteRenderer> renderer;
        engine::Vec2 size;
    };
    std::vector<Graphic> graphics_;
    float authoredRadius_ = -1;
};

}  // namespace dashlight
