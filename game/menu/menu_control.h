#pragma once
// Binds a button of the menus or of the pause overlay to one of their operations: a press calls it
// on the scene's MainMenuManager or PauseScript. A language control shows its language's name and
// flag; a sound control shows whether sound is on.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/named_enum.h"
#include "engine/ui/text.h"
#include "game/menu/localization_manager.h"

namespace dashlight {

enum class MenuAction {
    PlayTutorialCheck,
    ToggleSound,
    ShowLeaderboard,
    ToggleStarchart,
    ChangeLanguage,
    SwitchScene,
    SwitchSceneWithLoad,
    TogglePause,
    QuitToMenu,
    HowToPlay,  // opens the page tutorial through the HowToPlay on the same object
};

}  // namespace dashlight

namespace engine {
DASHLIGHT_NAMED_ENUM_CODEC(dashlight::MenuAction, "a menu action such as \"ToggleStarchart\"",
                           "PlayTutorialCheck", "ToggleSound", "ShowLeaderboard", "ToggleStarchart",
                           "ChangeLanguage", "SwitchScene", "SwitchSceneWithLoad", "TogglePause",
                           "QuitToMenu", "HowToPlay");
}  // namespace engine

namespace dashlight {

class MenuControl : public engine::Component {
  public:
    MenuAction Action = MenuAction::PlayTutorialCheck;
    int SceneID = 0;
    // ChangeLanguage: the language to switch to (none: the authored texts).
    engine::AssetRef<LocalizationManager> Language;
    engine::Ref<engine::Text> LanguageLabel;
    engine::Ref<engine::Image> LanguageFlag;
    // Shown while this control's language is the active one (English when none is).
    engine::Ref<engine::GameObject> ActiveMark;
    // ToggleSound: the icon that shows the setting.
    engine::Ref<engine::Image> SoundIcon;
    engine::SpriteRef SoundOnSprite, SoundOffSprite;

    void Press();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

    static void fields(engine::Fields<MenuControl>& f) {
        f("Action", &MenuControl::Action)("SceneID", &MenuControl::SceneID).refers(engine::RefKind::Scene);
        f("Language", &MenuControl::Language);
        f("LanguageLabel", &MenuControl::LanguageLabel)("LanguageFlag", &MenuControl::LanguageFlag);
        f("SoundIcon", &MenuControl::SoundIcon)("SoundOnSprite", &MenuControl::SoundOnSprite);
        f("SoundOffSprite", &MenuControl::SoundOffSprite)("ActiveMark", &MenuControl::ActiveMark);
    }

  private:
    void showSound();
    int listener_ = -1;
};

}  // namespace dashlight
