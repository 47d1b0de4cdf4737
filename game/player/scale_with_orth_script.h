#pragma once
// Scales its object with the camera zoom: from MinimumScale at MinimumOrth up to MaximumScale at
// MaximumOrth, and hides it (scale zero) once the camera zooms out beyond MaximumOrth.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace dashlight {

class ScaleWithOrthScript : public engine::Component {
public:
    float MinimumScale = 1;
    float MaximumScale = 1;
    float MinimumOrth = 0;
    float MaximumOrth = 1;
    engine::Vec3 _startScale{1, 1, 1};

    void onStart() override;
    void onUpdate() override;

    static void fields(engine::Fields<ScaleWithOrthScript>& f) {
        f("MinimumScale", &ScaleWithOrthScript::MinimumScale)("MaximumScale", &ScaleWithOrthScript::MaximumScale);
        f("MinimumOrth", &ScaleWithOrthScript::MinimumOrth)("MaximumOrth", &ScaleWithOrthScript::MaximumOrth);
    }
};

}  // namespace dashlight
