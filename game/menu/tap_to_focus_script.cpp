/*
 * Passes the clicked object's x and y to FocusCameraOn to centre the view.
 */
#include "game/menu/tap_to_focus_script.h"

#include "engine/core/game_object.h"
#include "game/menu/starchart_navigation.h"

namespace dashlight {

void TapToFocusScript::onPointerClick() {
    FocusCameraOn(world(), transform().position().xy());
}

}  // namespace dashlight
