#pragma once
// The upgrade screen after every run: the run's score, the skill points and the progress toward the
// next one, and the tree of upgrade nodes. Selecting a node shows its texts; evolve buys it, reborn
// starts the next run, double-down offers a rewarded advertisement that doubles the run's score
// once. The screen has one manager per layout (isPortrait), each driving its own widgets.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/upgrades/upgrade_button.h"

namespace dashlight {

class RewardedAd;
struct AdReward;

class UpgradeManager : public engine::Component {
  public:
    bool isPortrait = false;
    std::vector<engine::Ref<UpgradeButton>> UpgradeButtons;
    engine::Ref<engine::Button> EvolveButton, RebornButton, DoubleDownButton;
    // The control that saves and returns to the main menu; bound here at start because scene files
    // carry no press bindings.
    engine::Ref<engine::Button> MainMenuButton;
    engine::Ref<engine::Text> UpgradeTitleTextBox, UpgradeDescriptionTextBox;
    std::string SkillPointKey = "Skill Points: ";
    engine::Ref<engine::Text> SkillPointsTextBox, MissingSkillPointsTextBox, LastScoreTextBox, ExpTextBox,
        TotalSkillPointTextBox;
    engine::Ref<engine::Image> ExpFillImage;
    engine::SpriteRef AvailableIcon, UnlockedIcon, AvailableSelectedIcon, UnlockedSelectedIcon;
    engine::SpriteRef GoldenArrow, GrayArrow;
    engine::SpriteRef UnlockButtonUnlockedSprite, UnlockButtonLockedSprite;

    void UpdateUpgradeDescription(UpgradeButton* button);
    void SetDisplays();
    void ShowRewardedAd();
    void LoadMainMenu();
    void ChangeEvolveButton();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const AdReward& reward);
    void HandleRewardedAdClosed();

    // "st", "nd", "rd" or "th": 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th, 121st.
    static std::string OrdinalSuffix(int n);

    // The advertisement of this visit (tests drive its events).
    RewardedAd* rewardedAd() const { return _rewAd.get(); }
    bool rewardPending() const { return _rewardFlag; }

    void onCreate() override;
    void onStart() override;
    // A layout shown again (a rotation) paints its chains anew from the shared assets and shows the
    // skill points and its last selection as they are now: the other layout may have spent since.
    void onEnable() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<UpgradeManager>& f) {
        f("isPortrait", &UpgradeManager::isPortrait)("UpgradeButtons", &UpgradeManager::UpgradeButtons);
        f("EvolveButton", &UpgradeManager::EvolveButton)("RebornButton", &UpgradeManager::RebornButton);
        f("DoubleDownButton", &UpgradeManager::DoubleDownButton)("MainMenuButton",
                                                                 &UpgradeManager::MainMenuButton);
        f("UpgradeTitleTextBox", &UpgradeManager::UpgradeTitleTextBox);
        f("UpgradeDescriptionTextBox", &UpgradeManager::UpgradeDescriptionTextBox);
        f("SkillPointKey", &UpgradeManager::SkillPointKey)("SkillPointsTextBox",
                                                           &UpgradeManager::SkillPointsTextBox);
        f("MissingSkillPointsTextBox", &UpgradeManager::MissingSkillPointsTextBox);
        f("LastScoreTextBox", &UpgradeManager::LastScoreTextBox)("ExpTextBox", &UpgradeManager::ExpTextBox);
        f("TotalSkillPointTextBox", &UpgradeManager::TotalSkillPointTextBox);
        f("ExpFillImage", &UpgradeManager::ExpFillImage);
        f("AvailableIcon", &UpgradeManager::AvailableIcon)("UnlockedIcon", &UpgradeManager::UnlockedIcon);
        f("AvailableSelectedIcon", &UpgradeManager::AvailableSelectedIcon);
        f("UnlockedSelectedIcon", &UpgradeManager::UnlockedSelectedIcon);
        f("GoldenArrow", &UpgradeManager::GoldenArrow)("GrayArrow", &UpgradeManager::GrayArrow);
        f("UnlockButtonUnlockedSprite", &UpgradeManager::UnlockButtonUnlockedSprite);
        f("UnlockButtonLockedSprite", &UpgradeManager::UnlockButtonLockedSprite);
    }

  private:
    void DrawChains();
    std::shared_ptr<RewardedAd> _rewAd;
    engine::Ref<UpgradeButton> _selected;  // the node this layout last showed, for a rotation back
    bool _rewardFlag = false;
    bool _started = false;
};

}  // namespace dashlight
