/*
 * Shows health as a row of icons and the combo as text, passing over objects that are not set.
 */
#include "game/tutorial/tutorial_canvas.h"

#include <string>

#include "engine/ui/text.h"

namespace dashlight {

void TutorialCanvas::UpdateHealthTut(int h) {
    // The first four icons go off before h of them come on: 2 leaves indices 0 and 1 lit.
    for (int i = 3; i >= 0; --i)
        if (i < int(HealthImages.size()) && HealthImages[size_t(i)]) HealthImages[size_t(i)]->setActive(false);
    for (int i = 0; i < h && i < int(HealthImages.size()); ++i)
        if (HealthImages[size_t(i)]) HealthImages[size_t(i)]->setActive(true);
}

void TutorialCanvas::UpdateMainCombo(int m) {
    if (engine::GameObject* o = MainCombo.get())
        if (auto* t = o->getComponent<engine::Text>()) t->text = "Score:" + std::to_string(m);
}

}  // namespace dashlight
