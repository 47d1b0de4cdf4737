/*
 * On each late update, finds the focused star name field, then shows the editor with that field's
 * text and caret, or the hint when no field has focus.
 */
#include "game/menu/star_name_editor.h"

#include "engine/ui/input_field.h"
#include "game/menu/main_menu_manager.h"

namespace dashlight {

engine::InputField* StarNameEditor::editedField() {
    for (const auto& f : MainMenuManager::StarNameFields)
        if (engine::InputField* field = f.get(); field && field->focused()) return field;
    return nullptr;
}

void StarNameEditor::onLateUpdate() {
    engine::InputField* field = editedField();
    // Switches only on a difference, so setActive is not repeated every frame.
    if (engine::GameObject* e = Editor.get(); e && e->activeSelf() != (field != nullptr))
        e->setActive(field != nullptr);
    if (engine::GameObject* h = Hint.get(); h && h->activeSelf() != (field == nullptr))
        h->setActive(field == nullptr);
    if (!field) return;
    if (engine::Text* t = EditorText.get()) {
        const engine::Text* shown = field->textComponent.get();
        t->text = field->text();
        // Without a text component to copy from, the caret stays on.
        t->showCaret = shown ? shown->showCaret : true;
    }
}

}  // namespace dashlight
