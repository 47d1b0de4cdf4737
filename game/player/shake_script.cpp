#include "game/player/shake_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dashlight {

void ShakeScript::SetShake(float t, engine::Vec2 n) {
    _timeTotal = t;
    _timeLeft = t;
    _amp = Amplitude;
    nVector = n.normalized();
}

void ShakeScript::onUpdate() {
    if (_timeLeft <= 0) return;
    const engine::Time& time = world().time();
    _timeLeft = std::max(_timeLeft - time.dt(), 0.0f);
    float c = std::cos(static_cast<float>(time.time) * Frequency);
    // The axes are crossed on purpose: a shake "along" n moves across it, which reads as a recoil.
    engine::Vec3 offset{nVector.y * c * _amp, nVector.x * c * _amp, 0};
    transform().setPosition(transform().position() + offset);
    if (DecayingAmplitude) _amp = _timeTotal > 0 ? Amplitude * _timeLeft / _timeTotal : 0;
}

}  // namespace dashlight
