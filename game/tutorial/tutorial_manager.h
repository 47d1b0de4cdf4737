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

    void IncrementTutorial(bool proceed);
    void CompleteTutorial();
    void ReturnToMenu();
    engine::Sequence ActivateAenAfterSeconds(float t);
    engine::Sequence ActivatePlayerAfterSeconds(float t);
    // The judgement after each landing of the tutorial figure.
    void JudgeLanding();

    int stage() const { return stateCount; }

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<TutorialManager>& f) {
        f("PlayerObject", &TutorialManager::PlayerObject)("AenObject", &TutorialManager::AenObject);
        f("states", &TutorialManager::states)("MenuButton", &TutorialManager::MenuButton);
    }

private:
    PlayerTut* figure() const;
    int stateCount = 0;
    float _tapTime = 0;
};

}  // namespace dashlight
