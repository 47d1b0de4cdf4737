#pragma once
// A star's fast-travel button: a press picks the star it belongs to (the nearest object tagged
// "Star" above it) as the fast-travel destination of the figure's upgrade. The button keeps its size
// on screen when the camera zooms out beyond the figure's base zoom, so on the star map it stands
// for its star and can still be pressed.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class StarTravelButton : public engine::Component {
  public:
    // The star the button sends the figure to.
    engine::GameObject* star() const;
    void Press();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

  private:
    engine::Vec3 startScale_{1, 1, 1};
};

}  // namespace dashlight
