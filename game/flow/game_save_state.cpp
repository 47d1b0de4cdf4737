// The save manager's view of the live state, given by the game's flow: the game manager in charge
// holds the numbers and the starchart, the analytics manager the run count. Each is looked up at the
// moment of the call, so a save made before either exists (or after it is gone) sees none.
#include "game/flow/analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/persistence/save_live_state.h"

namespace dashlight {

namespace {

class GameSaveState final : public SaveLiveState {
  public:
    bool hasProgress() const override { return GameManager::GetGameManager != nullptr; }
    float score() const override { return gm().score; }
    float highScore() const override { return gm().highScore; }
    int skillPoint() const override { return gm().SkillPoint; }
    int skillPointTotal() const override { return gm().SkillPointTotal; }
    void setScore(float v) override { gm().score = v; }
    void setHighScore(float v) override { gm().highScore = v; }
    void setSkillPoint(int v) override { gm().SkillPoint = v; }
    void setSkillPointTotal(int v) override { gm().SkillPointTotal = v; }
    std::vector<StarchartObjectData>& starchart() override { return gm().StarchartData; }

    bool hasRunCount() const override { return AnalyticsManager::GetAnalyticsManager != nullptr; }
    int gameCount() const override { return AnalyticsManager::GetAnalyticsManager->GameCount; }
    void restoreRunCount(int gameCount, const SaveDateTime& saveTime) override {
        AnalyticsManager* am = AnalyticsManager::GetAnalyticsManager;
        am->GameCount = gameCount;
        am->LastSaveTime = saveTime;
        am->SendReturnTime();
    }

  private:
    static GameManager& gm() { return *GameManager::GetGameManager; }
};

}  // namespace

SaveLiveState& SaveLiveState::game() {
    static GameSaveState state;
    return state;
}

}  // namespace dashlight
