#pragma once
// The guided tutorial's stage machine. While one exists, the game's spawn clock stays quiet.
#include "engine/core/component.h"

namespace dashlight {

class TutorialManager : public engine::Component {
public:
    // The one active tutorial manager.
    static inline TutorialManager* GetTutorial = nullptr;

    void onCreate() override { GetTutorial = this; }
    void onDestroy() override {
        if (GetTutorial == this) GetTutorial = nullptr;
    }
};

}  // namespace dashlight
