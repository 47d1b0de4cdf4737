/*
 * Turns a button press into one menu or pause operation, chosen by the control's Action. The click
 * listener lives only while the control is enabled, and Press looks up the target object at each
 * press, so no pointer to a manager is kept. Language and sound controls also mirror state held
 * elsewhere: the game manager's active language and the SoundOn preference.
 */
#include "game/menu/menu_control.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "game/flow/game_manager.h"
#include "game/menu/flag_sprites.h"
#include "game/menu/main_menu_manager.h"
#include "game/menu/pause_script.h"
#include "game/tutorial/how_to_play.h"

namespace dashlight {

void MenuControl::onCreate() {
    EnsureFlagSprites(context().sprites());
    // Before any screen remembers its texts: the label is the language's own name, never translated.
    if (Action == MenuAction::ChangeLanguage && Language) {
        if (LanguageLabel) LanguageLabel->text = Language->LocalizationName;
        if (LanguageFlag && !Language->LocalizationFlag.empty())
            LanguageFlag->sprite = Language->LocalizationFlag;
    }
    showSound();
}

void MenuControl::onEnable() {
    auto* button = gameObject().getComponent<engine::Button>();
    // A listener_ of zero or more means one is already registered; a second would make each click
    // act twice.
    if (!button || listener_ >= 0) return;
    // The listener holds a Ref instead of a bare this, so it can test that the control still
    // exists before pressing.
    engine::Ref<MenuControl> self(this);
    listener_ = button->onClick.addListener([self] {
        if (self) self->Press();
    });
}

void MenuControl::onDisable() {
    if (auto* button = gameObject().getComponent<engine::Button>(); button && listener_ >= 0)
        button->onClick.removeListener(listener_);
    // Back to -1 so that the next onEnable registers again.
    listener_ = -1;
}

// Compares each frame, so the mark follows a language change made by any control without being
// told.
void MenuControl::onLateUpdate() {
    engine::GameObject* mark = ActiveMark.get();
    if (Action != MenuAction::ChangeLanguage || !mark) return;
    const GameManager* gm = GameManager::GetGameManager;
    const LocalizationManager* active = gm ? gm->ActiveLocalization.get() : nullptr;
    const LocalizationManager* mine = Language.get();
    // No language active means the authored words: the language without a table.
    const bool on = active ? active == mine : (mine && mine->StringDictionary.empty());
    // Written only on a change, which spares a setActive call every frame.
    if (mark->activeSelf() != on) mark->setActive(on);
}

void MenuControl::showSound() {
    if (Action != MenuAction::ToggleSound || !SoundIcon) return;
    // A missing preference counts as on; a stored value other than 1 shows as off.
    const bool on = context().preferences().getInt("SoundOn", 1) == 1;
    const engine::SpriteRef& s = on ? SoundOnSprite : SoundOffSprite;
    // Without a sprite for this state the icon keeps its present image.
    if (!s.empty()) SoundIcon->sprite = s;
}

void MenuControl::Press() {
    // How-to-play and pause actions are handled before the menu manager is looked up, so they work
    // in a scene that has none.
    if (Action == MenuAction::HowToPlay) {
        if (auto* h = gameObject().getComponent<dashlight::HowToPlay>()) h->Open();
        return;
    }
    if (Action == MenuAction::TogglePause || Action == MenuAction::QuitToMenu) {
        PauseScript* pause = world().findFirst<PauseScript>(true);
        if (!pause) return;
        if (Action == MenuAction::TogglePause)
            pause->TogglePause();
        else
            pause->QuitToMenu();
        return;
    }
    MainMenuManager* menu = world().findFirst<MainMenuManager>();
    if (!menu) return;
    switch (Action) {
        case MenuAction::PlayTutorialCheck:
            menu->PlayTutorialCheck();
            break;
        case MenuAction::ToggleSound:
            // The preference must flip first, because showSound reads it back to choose the icon.
            menu->ToggleSound();
            // Every sound control of the scene shows the new setting (both layouts carry one).
            for (MenuControl* c : world().findAll<MenuControl>(true)) c->showSound();
            break;
        case MenuAction::ShowLeaderboard:
            menu->ShowLeaderboard();
            break;
        case MenuAction::ToggleStarchart:
            menu->ToggleStarchart();
            break;
        case MenuAction::ChangeLanguage:
            // A control without a Language passes null, which puts the authored texts back.
            menu->ChangeLanguage(Language.get());
            break;
        case MenuAction::SwitchScene:
            menu->SwitchScene(SceneID);
            break;
        case MenuAction::SwitchSceneWithLoad:
            menu->SwitchSceneWithLoad(SceneID);
            break;
        default:
            break;
    }
}

}  // namespace dashlight
