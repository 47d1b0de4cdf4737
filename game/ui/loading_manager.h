#pragma once
// The loading screen between scenes: loads the scene the game manager asked for in the background,
// shows one saying for the whole visit, and once the scene is ready fades in the prompt and waits
// for a new touch before the scene replaces this screen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/scene_manager.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"

namespace dashlight {

class LoadingManager : public engine::Component {
public:
    std::vector<std::string> sayings;
    int sceneID = 0;
    engine::Ref<engine::Text> continueText;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> sayingText;
    float FadeInMultiplier = 1;  // alpha per second
    std::shared_ptr<engine::AsyncLoad> op;

    // A held-back background load stops at this progress.
    static constexpr float readyProgress = 0.9f;

    engine::Sequence LoadSceneA();
    engine::Sequence FadeInContinue();

    void onStart() override;

    // Tests and tools: the saying picked for this visit (-1 before the pick) and how many times the
    // prompt's fade was started.
    int sayingIndex() const { return r_; }
    int fadesStarted() const { return fadesStarted_; }

    static void fields(engine::Fields<LoadingManager>& f) {
        f("sayings", &LoadingManager::sayings)("sceneID", &LoadingManager::sceneID)
            .refers(engine::RefKind::Scene);
        f("continueText", &LoadingManager::continueText)("loadingText", &LoadingManager::loadingText);
        f("sayingText", &LoadingManager::sayingText)("FadeInMultiplier", &LoadingManager::FadeInMultiplier);
    }

private:
    int r_ = -1;
    int fadesStarted_ = 0;
};

}  // namespace dashlight
