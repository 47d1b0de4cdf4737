#pragma once
// The in-game HUD: health pips, the no-hit combo with its tier badge, the run score, the experience
// bar with its percentage, the unspent skill points and the boss bars. The game scene has two (a
// landscape and a portrait layout); GetUIManager is the one on screen. Every value is pushed here by
// the game manager, the figure and the enemies; the HUD only animates the bar toward its target.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dashlight {

class UIManager : public engine::Component {
public:
    static UIManager* GetUIManager;

    engine::Ref<engine::Text> ComboText;
    engine::Ref<engine::Text> MainCombo;
    std::vector<engine::Ref<engine::Image>> HealthImages;
    engine::Ref<engine::Image> ScoreImage;
    float ScoreFillSpeed = 1;
    float _scoreFillTarget = 0;
    engine::Ref<engine::Text> ScorePercentageText;
    std::vector<engine::Ref<engine::Image>> comboMultiplers;
    engine::Ref<engine::Image> baseComboMultiplier;
    engine::Ref<engine::Text> SkillPointsText;
    std::vector<engine::Ref<engine::Image>> SkillPointImages;
    std::vector<engine::Ref<engine::Image>> BossHealthBarImages;
    std::vector<engine::Ref<engine::GameObject>> BossHealthBars;
    bool isPortrait = false;

    void UpdateHealth(int h);
    void UpdateCombo(int c);
    // The combo's tier badge: -1 below 10 hits, then 0 from 10, 1 from 30, 2 from 50, 3 from 100.
    static int ComboTier(int c) { return c < 10 ? -1 : c < 30 ? 0 : c < 50 ? 1 : c < 100 ? 2 : 3; }
    void UpdateMainCombo(int m);
    void UpdateScore(float s, float goal);
    void UpdateSkillPoints(int sp);
    void ToggleBossUI(bool open, int id);
    void UpdateBossData(int id);

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<UIManager>& f) {
        f("ComboText", &UIManager::ComboText)("MainCombo", &UIManager::MainCombo);
        f("HealthImages", &UIManager::HealthImages)("ScoreImage", &UIManager::ScoreImage);
        f("ScoreFillSpeed", &UIManager::ScoreFillSpeed)("ScorePercentageText", &UIManager::ScorePercentageText);
        f("comboMultiplers", &UIManager::comboMultiplers)("baseComboMultiplier", &UIManager::baseComboMultiplier);
        f("SkillPointsText", &UIManager::SkillPointsText)("SkillPointImages", &UIManager::SkillPointImages);
        f("BossHealthBarImages", &UIManager::BossHealthBarImages)("BossHealthBars", &UIManager::BossHealthBars);
        f("isPortrait", &UIManager::isPortrait);
    }
};

}  // namespace dashlight
