#pragma once
// Moves the main camera over the starchart: dragging pans (the grabbed point stays under the
// pointer), pinching or the scroll wheel zooms, and the zoom is held within its limits every frame.
// The main menu switches it on only while the chart is shown.
#include <limits>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {
class World;
}

namespace dashlight {

class StarchartNavigation : public engine::Component {
  public:
    bool NavigationEnabled = true;
    float ZoomMin = 5;
    float ZoomMax = std::numeric_limits<float>::infinity();
    float ScrollWheelMultiplier = 10;

    // Changes the camera zoom (orthographic size) by -mag, within ZoomMin..ZoomMax.
    void Zoom(float mag);

    void onUpdate() override;

    static void fields(engine::Fields<StarchartNavigation>& f) {
        f("NavigationEnabled", &StarchartNavigation::NavigationEnabled)("ZoomMin",
                                                                        &StarchartNavigation::ZoomMin);
        f("ZoomMax", &StarchartNavigation::ZoomMax)("ScrollWheelMultiplier",
                                                    &StarchartNavigation::ScrollWheelMultiplier);
    }

  private:
    engine::Vec3 touchPosition{};
};

// Moves the main camera to (x, y), keeping its depth, at a zoom of 10: tapping an icon and editing
// a star's name both focus the chart this way.
void FocusCameraOn(engine::World& world, engine::Vec2 point);

}  // namespace dashlight
