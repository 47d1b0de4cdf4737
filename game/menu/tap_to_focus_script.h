#pragma once
// On a chart icon with a collider: a tap or click released over the icon focuses the camera on it,
// whether or not the chart navigation is on.
#include "engine/core/component.h"

namespace dashlight {

class TapToFocusScript : public engine::Component {
  public:
    void onPointerClick() override;
};

}  // namespace dashlight
