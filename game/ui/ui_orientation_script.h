#pragma once
// Keeps exactly one of a scene's two interfaces on screen: the landscape canvas or the portrait one.
// Every UpdateTime seconds of game time it asks the screen for its orientation and, when that has
// changed, shows the matching canvas and redraws what the newly shown HUD displays. UIOS is the
// switcher of the current scene; others read the last applied orientation from its _o.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/display.h"

namespace dashlight {

class UIOrientationScript : public engine::Component {
public:
    static UIOrientationScript* UIOS;

    float UpdateTime = 0.5f;
    float _t = 0;
    bool AutoRefreshOrientation = true;
    engine::ScreenOrientation _o = engine::ScreenOrientation::Unknown;
    engine::Ref<engine::GameObject> LandscapeCanvas;
    engine::Ref<engine::GameObject> PortraitCanvas;

    // The screen's orientation now: the display's, or portrait when the screen is taller than wide.
    engine::ScreenOrientation GetOrientation() const;
    // Shows the canvas of this orientation and refreshes what it displays. An orientation that is
    // none of the four leaves the canvases as they are, so the screen never ends up with no interface.
    void RefreshUI(engine::ScreenOrientation orientation);

    static bool isPortrait(engine::ScreenOrientation o) {
        return o == engine::ScreenOrientation::Portrait || o == engine::ScreenOrientation::PortraitUpsideDown;
    }
    static bool isLandscape(engine::ScreenOrientation o) {
        return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
    }
    // The last applied orientation is portrait (false when there is no switcher).
    static bool currentIsPortrait() { return UIOS && isPortrait(UIOS->_o); }

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<UIOrientationScript>& f) {
        f("UpdateTime", &UIOrientationScript::UpdateTime)("AutoRefreshOrientation",
                                                          &UIOrientationScript::AutoRefreshOrientation);
        f("LandscapeCanvas", &UIOrientationScript::LandscapeCanvas)("PortraitCanvas",
                                                                    &UIOrientationScript::PortraitCanvas);
    }
};

}  // namespace dashlight
