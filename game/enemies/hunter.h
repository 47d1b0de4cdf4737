#pragma once
// The hunter: a boss that stalks the figure as an intangible ghost, stands still for a moment and
// then strikes, its body coming out where the ghost stood. After a few strikes it rests in place
// with the body out, and only the body can be hurt. This component sits on the parent object; the
// body child carries the BasicEnemy, the ghost child is the marker shown while it tracks and locks.
// When the body is killed, the whole hunter goes.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace dashlight {

class Hunter : public engine::Component {
  public:
    float TrackingTime = 2;  // seconds of each tracking beat
    float TrackingSpeed = 3;  // units per second toward the figure while tracking
    float LockTime = 1;  // seconds standing still before a strike
    float HitTime = 0.5f;  // seconds the body stays out in each strike
    int LoopsBeforeStun = 3;  // strikes before a rest
    float StunTime = 10;  // seconds of rest
    engine::Ref<engine::GameObject> HunterBody;
    engine::Ref<engine::GameObject> HunterGhost;

    // The attack cycle: track, lock, strike, so many times, then rest; then it starts over.
    engine::Sequence HunterCoroutine();

    bool tracking() const { return _tracking; }

    // Each time the hunter becomes active the cycle starts from its first beat (a deactivated
    // object loses its sequences, so a later activation must not leave the hunter idle).
    void onEnable() override;
    void onUpdate() override;

    static void fields(engine::Fields<Hunter>& f);

  private:
    // Ghost out and body in, or the other way round. A body that is already being destroyed is
    // never brought back.
    void showGhost(bool ghost);
    bool _tracking = true;
};

}  // namespace dashlight
