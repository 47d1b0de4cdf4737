#pragma once
// A tutorial made of pages the user taps through; after the last page the main menu is loaded, or,
// when the pages were opened over another screen, they close and that screen carries on.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace dashlight {

class Tutorial : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> tutorials;
    // The last page closes the pages (destroys this object) instead of loading the main menu.
    bool CloseInPlace = false;

    void IncrementTutorial();

    void onStart() override;
    void onUpdate() override;
    static void fields(engine::Fields<Tutorial>& f) {
        f("tutorials", &Tutorial::tutorials)("CloseInPlace", &Tutorial::CloseInPlace);
    }

  private:
    int touchCount = -1;
};

}  // namespace dashlight
