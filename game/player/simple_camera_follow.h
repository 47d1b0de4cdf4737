#pragma once
// Puts its object over the figure each frame (in front of the world, at z 10) while the figure is
// active; the backdrop layers ride on it.
#include "engine/core/component.h"

namespace dashlight {

class simpleCameraFollow : public engine::Component {
public:
    static constexpr float followZ = 10;
    void onUpdate() override;
};

}  // namespace dashlight
