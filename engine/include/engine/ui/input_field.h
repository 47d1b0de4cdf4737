#pragma once
// A one-line text entry. A tap focuses it and starts SDL text input (the on-screen keyboard on a
// phone); typed UTF-8 is appended, backspace removes one whole code point, Return ends the edit.
// onValueChanged runs after every edit; onEndEdit when focus leaves. The field shows its text in
// textComponent and, while empty, shows placeholder instead.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;

class InputField : public Component {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;  // code points; 0 = no limit
    bool interactable = true;

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    static void fields(Fields<InputField>& f) {
        f.setter("text", &InputField::setTextWithoutNotify);
        f("textComponent", &InputField::textComponent);
        f("placeholder", &InputField::placeholder);
        f("characterLimit", &InputField::characterLimit);
        f("interactable", &InputField::interactable);
    }

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) and reports the change.
    void setText(std::string t);
    void setTextWithoutNotify(std::string t);

    // Editing, as typing does it.
    void insert(std::string_view utf8);
    void backspace();

    bool focused() const { return focused_; }
    void focus();
    void blur();  // ends the edit

    void onLateUpdate() override { refresh(); }
    void onEnable() override { refresh(); }
    void onDisable() override;

private:
    void refresh();
    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace engine
