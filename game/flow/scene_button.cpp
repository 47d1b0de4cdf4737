/*
 * Hooks Press to the click of the Button on the same object while enabled, and unhooks it on
 * disable by the id kept in listener_.
 */
#include "game/flow/scene_button.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "game/flow/game_manager.h"
#include "game/persistence/save_manager.h"

namespace dashlight {

void SceneButton::onEnable() {
    auto* button = gameObject().getComponent<engine::Button>();
    if (!button) {
        engine::logWarning("SceneButton on \"" + gameObject().name() + "\" has no Button beside it");
        return;
    }
    engine::Ref<SceneButton> self(this);
    listener_ = button->onClick.addListener([self] {
        if (SceneButton* b = self.get()) b->Press();
    });
}

void SceneButton::onDisable() {
    // Negative means nothing is hooked, as when onEnable found no Button.
    if (listener_ < 0) return;
    if (auto* button = gameObject().getComponent<engine::Button>()) button->onClick.removeListener(listener_);
    listener_ = -1;
}

void SceneButton::Press() {
    GameManager* gm = GameManager::GetGameManager;
    if (ThroughLoadingScreen && gm) {
        gm->LoadSceneAsync(SceneID);
        return;
    }
    // Also reached when no game manager exists to run the loading screen; the scene then loads
    // without a save.
    if (gm && gm->sm) gm->sm->SaveGame();
    world().scenes().loadScene(SceneID);
}

}  // namespace dashlight
