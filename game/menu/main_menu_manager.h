#pragma once
// The main menu: the best run score and the lifetime score, play, sound, leaderboard, languages and
// the starchart. The starchart is built here at every start: one icon per record of the game
// manager's starchart at its world position, a name field on every star, and the positions handed
// to the chart material that paints the background. Opening the chart swaps the two canvases and
// hands the camera to StarchartNavigation.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/menu/localization_manager.h"
#include "game/menu/starchart_material.h"
#include "game/menu/starchart_surface.h"

namespace dashlight {

class GameManager;
struct StarchartObjectData;
enum class StarchartObject : int32_t;

class MainMenuManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> highScoreText, totalScoreText;
    // Class-wide: the chart stays open across visits of the menu until toggled.
    static inline bool StarchartActive = false;
    static inline const bool StarchartActiveResets_ = engine::World::restoreWhenEnding(StarchartActive);
    engine::Ref<engine::GameObject> MainMenuCanvas, StarchartCanvas;
    // A short line shown while nothing can be saved (the data folder cannot be written).
    engine::Ref<engine::GameObject> DataFolderNotice;
    engine::TemplateRef LargeStarIconPrefab, SmallStarIconPrefab, FillerIconPrefab;
    // Class-wide: the star name fields made by the last start of the menu.
    static inline std::vector<engine::Ref<engine::InputField>> StarNameFields;
    static inline const bool StarNameFieldsResets_ = engine::World::restoreWhenEnding(StarNameFields);
    bool UsingImageShader = false;
    engine::AssetRef<StarchartMaterial> StarchartImageMaterial;
    engine::Ref<StarchartSurface> StarchartRT;
    engine::AssetRef<StarchartMaterial> StarchartShaderMaterial;

    // Authored texts of the score lines (the localization keys).
    static constexpr const char* HighScoreKey = "HIGHEST SCORE: ";
    static constexpr const char* TotalScoreKey = "TOTAL: ";

    void ChangeLanguage(LocalizationManager* newLoc);
    void ToggleSound();
    void ShowLeaderboard();
    void PlayTutorialCheck();
    void SwitchScene(int sceneID);
    void SwitchSceneWithLoad(int sceneID);
    void ToggleStarchart();

    // The objects made for the records by the last start, in record order (empty for records
    // that make nothing).
    const std::vector<engine::Ref<engine::GameObject>>& chartObjects() const { return chartObjects_; }

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    static void fields(engine::Fields<MainMenuManager>& f) {
        f("highScoreText", &MainMenuManager::highScoreText)("totalScoreText",
                                                            &MainMenuManager::totalScoreText);
        f("MainMenuCanvas", &MainMenuManager::MainMenuCanvas)("StarchartCanvas",
                                                              &MainMenuManager::StarchartCanvas);
        f("DataFolderNotice", &MainMenuManager::DataFolderNotice);
        f("LargeStarIconPrefab", &MainMenuManager::LargeStarIconPrefab);
        f("SmallStarIconPrefab", &MainMenuManager::SmallStarIconPrefab);
        f("FillerIconPrefab", &MainMenuManager::FillerIconPrefab);
        f("UsingImageShader", &MainMenuManager::UsingImageShader);
        f("StarchartImageMaterial", &MainMenuManager::StarchartImageMaterial);
        f("StarchartRT", &MainMenuManager::StarchartRT);
        f("StarchartShaderMaterial", &MainMenuManager::StarchartShaderMaterial);
    }

  private:
    void BuildStarchart(GameManager& gm);
    // The steps of building the star chart, in the order BuildStarchart takes them.
    engine::GameObject* placeChartObject(const GameManager& gm, const StarchartObjectData& d, bool iconMode);
    void addChartPoint(const engine::GameObject& obj, StarchartObject kind, std::vector<engine::Vec4>& points,
                       std::vector<float>& starFlags);
    void bindStarNameField(engine::GameObject& obj, const StarchartObjectData& d, size_t index);
    void feedStarchartMaterial(const std::vector<engine::Vec4>& points, const std::vector<float>& starFlags);
    void frameStarchart(float minX, float minY, float maxX, float maxY);
    void ScoreLines(const LocalizationManager* loc);
    // Every other text of the menu with its authored content, so a change of language can put the
    // authored text back before translating it again.
    void rememberAuthoredTexts();
    void retranslate(const LocalizationManager* loc);
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> authored_;
    std::vector<engine::Ref<engine::GameObject>> chartObjects_;
};

}  // namespace dashlight
