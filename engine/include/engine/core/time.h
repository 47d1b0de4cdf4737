#pragma once
// Frame time. deltaTime is scaled by timeScale; during a physics step it reads the fixed step, so
// contact callbacks that accumulate over time see the step they belong to.
#include <cstdint>

namespace engine {

struct Time {
    double timeScale = 1.0;
    double deltaTime = 0;          // scaled frame time (the fixed step inside physics steps)
    double unscaledDeltaTime = 0;  // real frame time
    double time = 0;               // scaled game time since start
    double unscaledTime = 0;       // real time since start (virtual in headless runs)
    double fixedDeltaTime = 0.02;  // physics step, 50 Hz
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall never runs more than this much simulation
    uint64_t frameCount = 0;
    float dt() const { return static_cast<float>(deltaTime); }
};

}  // namespace engine
