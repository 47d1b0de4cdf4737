/*
 * Polls the screen's orientation on a timer and switches between two canvases when it changes.
 * GetOrientation supplies the value, onStart applies it once without waiting for the timer, and
 * onUpdate calls RefreshUI only when the value differs from _o. RefreshUI also points
 * UIManager::GetUIManager at the HUD it finds, so later pushes reach that one.
 */
#include "game/ui/ui_orientation_script.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/platform/build_flavour.h"
#include "engine/platform/log.h"
#include "engine/render/screen.h"
#include "game/flow/game_manager.h"
#include "game/menu/main_menu_manager.h"
#include "game/ui/ui_manager.h"

namespace dashlight {

UIOrientationScript* UIOrientationScript::UIOS = nullptr;

namespace {
std::string orientationName(engine::ScreenOrientation o) {
    switch (o) {
        case engine::ScreenOrientation::Portrait: return "Portrait";
        case engine::ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case engine::ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case engine::ScreenOrientation::LandscapeRight: return "LandscapeRight";
        default: return "Unknown (" + std::to_string(static_cast<int>(o)) + ")";
    }
}
}  // namespace

engine::ScreenOrientation UIOrientationScript::GetOrientation() const {
    engine::ScreenOrientation o;
    if (engine::Display* d = context().display(); d && d->isOpen()) {
        o = d->orientation();
    } else {
        // Without an open display the shape of the screen decides, and a square one counts as
        // landscape.
        o = context().screen().height() > context().screen().width()
                ? engine::ScreenOrientation::Portrait
                : engine::ScreenOrientation::LandscapeLeft;
    }
    if (context().flavour().isDevelopment()) engine::logDebug("Orientation: " + orientationName(o));
    return o;
}

void UIOrientationScript::RefreshUI(engine::ScreenOrientation orientation) {
    engine::GameObject* land = LandscapeCanvas.get();
    engine::GameObject* port = PortraitCanvas.get();
    bool anyActive = (land && land->activeSelf()) || (port && port->activeSelf());
    // With both canvases switched off nothing is changed, so turning the screen does not bring
    // back an interface that was hidden.
    if (!anyActive) return;
    // A value that is none of the four would hide both canvases, and with both hidden no later
    // refresh could bring one back: keep the layout that is on screen.
    if (!isPortrait(orientation) && !isLandscape(orientation)) return;

    if (land) land->setActive(isLandscape(orientation));
    if (port) port->setActive(isPortrait(orientation));

    // The newly shown menu canvas gets the active language too.
    if (MainMenuManager* menu = world().findFirst<MainMenuManager>())
        if (GameManager* gm = GameManager::GetGameManager) menu->ChangeLanguage(gm->ActiveLocalization.get());

    if (UIManager* hud = world().findFirst<UIManager>()) {
        UIManager::GetUIManager = hud;
        if (GameManager* gm = GameManager::GetGameManager) {
            // Called with zero for the sake of the redraw, not to award points.
            gm->IncrementScore(0);
            if (gm->gameState == 2) hud->UpdateBossData(gm->BossID);
        }
    }
}

void UIOrientationScript::onStart() {
    _o = GetOrientation();
    RefreshUI(_o);
    // Set last, so that anyone reading _o through UIOS finds an orientation already applied.
    UIOS = this;
}

void UIOrientationScript::onUpdate() {
    if (!AutoRefreshOrientation) return;
    _t += world().time().dt();
    if (_t < UpdateTime) return;
    // Subtracting keeps the remainder, so checks do not drift: with an UpdateTime of 0.5, a _t of
    // 0.51 becomes 0.01. After a long frame the surplus is worked off at one check per frame.
    _t -= UpdateTime;
    engine::ScreenOrientation o = GetOrientation();
    // An unknown value is not applied: _o keeps the orientation that is on screen.
    if (!isPortrait(o) && !isLandscape(o)) return;
    // The exact value is compared, so a turn from LandscapeLeft to LandscapeRight also refreshes,
    // although the canvas stays the same.
    if (o != _o) {
        _o = o;
        RefreshUI(o);
    }
}

void UIOrientationScript::onDestroy() {
    if (UIOS == this) UIOS = nullptr;
}

}  // namespace dashlight
