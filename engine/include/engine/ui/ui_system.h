#pragma once
// Routes the primary pointer to the widgets once a frame: a press on a button arms it and a release
// over the same button clicks it; a tap on an input field focuses it (a tap elsewhere ends the
// edit), and typed text goes to the focused field. It also answers whether the pointer is over a
// widget, so world objects can ignore taps meant for the UI.
//
// One lives on a persistent "EventSystem" object, made by the first canvas that updates (ensure);
// looking it up (find, pointerOverUI, windowSizeOf) never makes one. It runs on the first canvas
// update or query of each frame, whichever comes first, so every component sees the same answer
// during the frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class World;
class Button;
class InputField;
class Graphic;
class Input;

class UISystem : public Component {
public:
    // The world's event system, or null: a lookup, it changes nothing.
    static UISystem* find(World& world);
    // The world's event system, made (on a persistent "EventSystem" object) when missing.
    static UISystem& ensure(World& world);
    // Whether the primary pointer is over a widget this frame (or its press began on one); false
    // in a world without widgets.
    static bool pointerOverUI(World& world);
    // The window size of the world's event system, the screen's when it has none.
    static Vec2 windowSizeOf(World& world);

    // Processes this frame's pointer and typing (once a frame; later calls do nothing).
    void process();

    // The steps of process, for callers that feed their own pointer (tests, replays).
    // hoverable: a mouse, whose position means something while no button is held.
    void handlePointer(Vec2 position, bool down, bool held, bool up, bool hoverable);
    void handleTyping(std::string_view text, int backspaces, bool submit);

    // Every raycast target under a screen point across all canvases, top first.
    void raycastAll(Vec2 screenPoint, std::vector<Graphic*>& out);
    bool isOverWidget(Vec2 screenPoint);
    bool pointerOverWidget() const { return overWidget_; }

    InputField* focusedField() const;
    Button* pressedButton() const;
    Button* selectedButton() const;
    void setFocus(InputField* field);

    // Window size used for layout and hit tests (the screen's by default).
    Vec2 windowSize() const;
    void setWindowSize(Vec2 size) { windowSize_ = size; }

    void onUpdate() override { process(); }
    void onDestroy() override;

private:
    template <class T>
    T* bubble(Graphic* g) const;

    Ref<Button> pressed_, hovered_, selected_;
    Ref<InputField> focused_;
    bool overWidget_ = false;
    bool pressStartedOnWidget_ = false;
    uint64_t processedFrame_ = ~0ull;
    Vec2 windowSize_{0, 0};
    std::vector<Graphic*> hits_;
};

}  // namespace engine
