#pragma once
// A tutorial made of pages the user taps through; after the last page the main menu is loaded.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace dashlight {

class Tutorial : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> tutorials;

    void IncrementTutorial();

    void onStart() override;
    void onUpdate() override;
    static void fields(engine::Fields<Tutorial>& f) { f("tutorials", &Tutorial::tutorials); }

private:
    int touchCount = -1;
};

}  // namespace dashlight
