#pragma once
// A projectile that flies in a straight line. It goes when it leaves the figure's neighbourhood or
// touches a star outside a boss fight; the figure's own contact handling takes care of a hit on it.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Rigidbody;
}

namespace dashlight {

class Bullet : public engine::Component {
  public:
    // The flight direction, set by whoever fires or redirects the bullet.
    engine::Vec2 velocityVector{0, 0};
    float vel = 4;

    // Outside this half-side around the figure a bullet is gone.
    static constexpr float leashHalfSide = 16;

    void onCreate() override;
    void onUpdate() override;

    static void fields(engine::Fields<Bullet>& f) {
        f("velocityVector", &Bullet::velocityVector)("vel", &Bullet::vel);
    }

  private:
    engine::Ref<engine::Rigidbody> rbody;
    float r = 0;
};

}  // namespace dashlight
