#pragma once
// The part of the screen the HUD leaves to the field: the whole width, between the HUD's widgets
// along the top edge and those along the bottom edge (the boss bars, while they show). The camera
// centres the figure in it and the edge pointers keep inside it, so nothing that must be seen sits
// under the HUD. Window units, origin top-left, y down, as widgets are laid out.
#include <vector>

#include "engine/core/math.h"

namespace engine {
class World;
}

namespace dashlight {

class HudFreeArea {
  public:
    // The free area of the HUD on screen now (the widgets of every screen canvas of the game: the
    // HUD, the pause button, the map button), from their last layout. Without a HUD, the whole
    // window.
    static engine::Rect of(engine::World& world, engine::Vec2 window);
    // The free area left by these widget rectangles: a widget centred in the upper half pushes the
    // top down to its lower edge, one in the lower half the bottom up to its upper edge. Widgets as
    // tall as an overlay are not HUD and are passed over; the area keeps at least a fifth of the
    // height.
    static engine::Rect between(const std::vector<engine::Rect>& widgets, engine::Vec2 window);
};

}  // namespace dashlight
