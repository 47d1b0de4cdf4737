#pragma once
// The guided tutorial's stage machine. A stage shows and hides explanation objects, places enemies,
// lets the demonstrator jump, hands control to the user's tutorial figure after a delay and judges
// the user's landings against a hit goal. Stages without control advance by a tap. After the last
// stage the tutorial is marked as seen and the scene is left. While a manager exists, the game's
// spawn clock stays quiet.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/ui/button.h"
#include "game/tutorial/tutorial_state.h"

namespace dashlight {

class PlayerTut;

// Why the user's try did not pass, so the stage can say so as it starts again.
enum class TutorialMiss { None, HitNothing, LandedOnEnemy, GoalMissed };

class TutorialManager : public engine::Component {
  public:
    static inline TutorialManager* GetTutorial = nullptr;

    engine::Ref<engine::GameObject> PlayerObject;
    engine::Ref<engine::GameObject> AenObject;
    std::vector<TutorialState> states;
    TutorialState ActiveState;
    int HitCount = 0;
    int JumpCount = 0;
    // The scene's control that leaves the tutorial for the main menu (optional).
    engine::Ref<engine::Button> MenuButton;
    // While the demonstrator dashes, time runs at this scale, so that a person can follow the dash.
    float DemoTimeScale = 0.3f;
    // Shown when a stage starts again after a miss, one line per reason; the user gets control back
    // once the notice has been up for MissNoticeSeconds (or the stage's own delay, if longer).
    engine::Ref<engine::GameObject> MissNotice;
    engine::Ref<engine::GameObject> MissHitNothing;
    engine::Ref<engine::GameObject> MissLandedOnEnemy;
    engine::Ref<engine::GameObject> MissGoalMissed;
    float MissNoticeSeconds = 1.8f;

    void IncrementTutorial(bool proceed);
    void CompleteTutorial();
    void ReturnToMenu();
    engine::Sequence ActivateAenAfterSeconds(float t);
    engine::Sequence ActivatePlayerAfterSeconds(float t);
    // The judgement after each landing of the tutorial figure.
    void JudgeLanding();
    // The reason for the restart that follows at once (the tutorial figure calls it before it).
    void NoteMiss(TutorialMiss why) { pendingMiss_ = why; }
    TutorialMiss shownMiss() const { return shownMiss_; }

    int stage() const { return stateCount; }

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<TutorialManager>& f) {
        f("PlayerObject", &TutorialManager::PlayerObject)("AenObject", &TutorialManager::AenObject);
        f("states", &TutorialManager::states)("MenuButton", &TutorialManager::MenuButton);
        f("DemoTimeScale", &TutorialManager::DemoTimeScale)("MissNotice", &TutorialManager::MissNotice);
        f("MissHitNothing", &TutorialManager::MissHitNothing)("MissLandedOnEnemy",
                                                              &TutorialManager::MissLandedOnEnemy);
        f("MissGoalMissed", &TutorialManager::MissGoalMissed)("MissNoticeSeconds",
                                                              &TutorialManager::MissNoticeSeconds);
    }

  private:
    PlayerTut* figure() const;
    void showMissNotice(TutorialMiss why);
    void paceDemonstrator();
    void restoreTime();
    int stateCount = 0;
    float _tapTime = 0;
    TutorialMiss pendingMiss_ = TutorialMiss::None;
    TutorialMiss shownMiss_ = TutorialMiss::None;
    float missTimer_ = 0;
    bool slowed_ = false;
};

}  // namespace dashlight
