#pragma once
// Opens the page tutorial ("How to play") from a template: in its own scene, where the last page
// goes on to the main menu, or over whatever screen asked for it, where the last page closes the
// pages and leaves that screen as it was (the pause overlay of a run, for one).
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace dashlight {

class HowToPlay : public engine::Component {
  public:
    engine::TemplateRef Pages;
    // Opens the pages as soon as the scene starts (the page tutorial's own scene).
    bool OpenAtStart = false;
    // After the last page: close the pages here (true) or load the main menu (false).
    bool ReturnInPlace = true;

    // The pages, made afresh and shown from the first; a second call while they are open does nothing.
    void Open();
    bool isOpen() const { return static_cast<bool>(open_); }

    void onStart() override;

    static void fields(engine::Fields<HowToPlay>& f) {
        f("Pages", &HowToPlay::Pages)("OpenAtStart", &HowToPlay::OpenAtStart);
        f("ReturnInPlace", &HowToPlay::ReturnInPlace);
    }

  private:
    engine::Ref<engine::GameObject> open_;
};

}  // namespace dashlight
