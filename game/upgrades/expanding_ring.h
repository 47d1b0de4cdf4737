#pragma once
// A shock wave: the object grows from a fraction of its scale to its full scale with an easing-out
// curve while its sprite fades to nothing. Used by the blast and the push so the reach of the effect
// reads on screen: at full scale the ring's size is the effect's radius.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace dashlight {

class ExpandingRing : public engine::Component {
  public:
    float Duration = 0.4f;    // seconds of game time to reach full size
    float StartScale = 0.2f;  // fraction of the full scale at the start

    void onCreate() override;
    void onUpdate() override;
    static void fields(engine::Fields<ExpandingRing>& f) {
        f("Duration", &ExpandingRing::Duration)("StartScale", &ExpandingRing::StartScale);
    }

  private:
    void apply(float t);
    engine::Vec3 fullScale_{1, 1, 1};
    float alpha_ = 1;
    float age_ = 0;
};

}  // namespace dashlight
