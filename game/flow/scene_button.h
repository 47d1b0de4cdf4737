#pragma once
// A button that leaves the screen it is on: through the loading screen (the game manager saves and
// switches), or straight to a scene after saving. Sits beside the Button it listens to.
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace dashlight {

class SceneButton : public engine::Component {
  public:
    int SceneID = 0;
    // True: GameManager.LoadSceneAsync(SceneID). False: save, then load SceneID at once.
    bool ThroughLoadingScreen = true;

    void Press();

    void onEnable() override;
    void onDisable() override;

    static void fields(engine::Fields<SceneButton>& f) {
        f("SceneID", &SceneButton::SceneID)("ThroughLoadingScreen", &SceneButton::ThroughLoadingScreen);
    }

  private:
    int listener_ = -1;
};

}  // namespace dashlight
