#pragma once
// Rides on the figure and plays the particle burst on its own object once per run, on the first
// frame of the run it sees.
#include "engine/core/component.h"

namespace dashlight {

class PlayerFollow : public engine::Component {
public:
    void onUpdate() override;
};

}  // namespace dashlight
