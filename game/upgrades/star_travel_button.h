#pragma once
// A star's fast-travel button: a press picks the star it belongs to (the nearest object tagged
// "Star" above it) as the fast-travel destination of the figure's upgrade.
#include "engine/core/component.h"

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
};

}  // namespace dashlight
