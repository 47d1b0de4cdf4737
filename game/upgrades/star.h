#pragma once
// The growth of a star object: before its first frame the object shrinks to half size, then it swells
// to twice its size over starLerp seconds of game time. The star templates put it on the star's halo,
// so the body, its collider and its territory keep their own scale.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/sequence.h"

namespace dashlight {

class Star : public engine::Component {
  public:
    // Seconds the growth takes; meant to be above 0 (a value of 0 or less grows at once).
    float starLerp = 1;

    void onStart() override;
    engine::Sequence StarGrow(float starLerp);

    static void fields(engine::Fields<Star>& f) { f("starLerp", &Star::starLerp); }
};

}  // namespace dashlight
