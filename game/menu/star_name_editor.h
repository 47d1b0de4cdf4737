#pragma once
// While a star's name is being edited, the starchart shows the whole name in a bar across the
// screen, sized for the longest name a field takes, so it can be read at any screen size; on the map
// itself a long name ends in "…". The bar takes the hint's place while it shows.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace engine {
class InputField;
}

namespace dashlight {

class StarNameEditor : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Editor;  // shown while a name is being edited
    engine::Ref<engine::Text> EditorText;    // the whole name, with the caret
    engine::Ref<engine::GameObject> Hint;    // hidden while the editor shows

    // The star name field being edited, if any.
    static engine::InputField* editedField();

    void onLateUpdate() override;

    static void fields(engine::Fields<StarNameEditor>& f) {
        f("Editor", &StarNameEditor::Editor)("EditorText", &StarNameEditor::EditorText);
        f("Hint", &StarNameEditor::Hint);
    }
};

}  // namespace dashlight
