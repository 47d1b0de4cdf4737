#include "game/menu/pause_script.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"
#include "game/player/player.h"

namespace dashlight {

namespace {
constexpr int kEscapeKey = 27;  // SDL's keycode for Escape
constexpr int kBackKey = 0x4000010E;  // SDL's keycode for a phone's Back key (AC Back)

bool runGoing() {
    const GameManager* gm = GameManager::GetGameManager;
    return gm && gm->gameState != 0;
}
}  // namespace

bool PauseScript::Paused(const engine::World& world) {
    return world.time().timeScale == 0;
}

void PauseScript::TogglePause() {
    if (!runGoing()) return;
    engine::Time& t = world().time();
    t.timeScale = t.timeScale != 0 ? 0.0 : 1.0;
    if (PauseObject) PauseObject->setActive(t.timeScale == 0);
    if (t.timeScale == 0) addHowToPlay();
}

void PauseScript::addHowToPlay() {
    if (howToPlayAdded_ || HowToPlayButton.empty() || !PauseObject) return;
    howToPlayAdded_ = true;
    engine::GameObject* b = world().instantiate(HowToPlayButton, {}, 0, PauseObject.get());
    if (!b) return;
    const GameManager* gm = GameManager::GetGameManager;
    if (const LocalizationManager* loc = gm ? gm->ActiveLocalization.get() : nullptr)
        for (engine::Text* t : b->getComponentsInChildren<engine::Text>(true)) loc->RefreshText(t);
}

void PauseScript::QuitToMenu() {
    world().time().timeScale = 1;
    if (PauseObject) PauseObject->setActive(false);
    if (Player* p = Player::GetPlayer) p->LoseHealth(4);
}

void PauseScript::onStart() {
    // The pause control's labels in the active language (the overlay is hidden but translated too).
    const GameManager* gm = GameManager::GetGameManager;
    if (const LocalizationManager* loc = gm ? gm->ActiveLocalization.get() : nullptr)
        for (engine::Text* t : gameObject().getComponentsInChildren<engine::Text>(true)) loc->RefreshText(t);
}

void PauseScript::onUpdate() {
    const engine::Input& in = world().input();
    if (in.keyDown(kEscapeKey) || in.keyDown(kBackKey)) TogglePause();
    // Losing focus only ever pauses: coming back finds the game waiting, not running.
    if (in.focusLost() && runGoing() && !Paused(world())) TogglePause();
}

}  // namespace dashlight
