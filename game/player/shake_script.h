#pragma once
// A short wobble along one direction. Every enemy gets one when it is created and wobbles when hurt;
// the main camera may carry one for the heavy hits.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace dashlight {

class ShakeScript : public engine::Component {
public:
    float _timeTotal = 0.5f;
    float _timeLeft = 0;
    float _amp = 0;
    engine::Vec2 nVector{0, 0};
    bool DecayingAmplitude = true;
    float Amplitude = 0.04f;
    float Frequency = 75;

    // Starts (or restarts, at full amplitude) a shake of t seconds along n.
    void SetShake(float t, engine::Vec2 n);

    void onUpdate() override;

    static void fields(engine::Fields<ShakeScript>& f) {
        f("DecayingAmplitude", &ShakeScript::DecayingAmplitude)("Amplitude", &ShakeScript::Amplitude);
        f("Frequency", &ShakeScript::Frequency);
    }
};

}  // namespace dashlight
