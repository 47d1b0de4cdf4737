#pragma once
// Display operations for the tutorial's screen: health icons and the score line.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace dashlight {

class TutorialCanvas : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> HealthImages;
    engine::Ref<engine::GameObject> MainCombo;

    void UpdateHealthTut(int h);
    void UpdateMainCombo(int m);

    static void fields(engine::Fields<TutorialCanvas>& f) {
        f("HealthImages", &TutorialCanvas::HealthImages)("MainCombo", &TutorialCanvas::MainCombo);
    }
};

}  // namespace dashlight
