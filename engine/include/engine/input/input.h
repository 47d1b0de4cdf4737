#pragma once
// Touches, the pointer, the scroll axis and keys, for one frame at a time. Events arrive from SDL
// (the display translates and feeds them) or from a replay file; newFrame() turns what arrived
// since the last frame into this frame's state. Positions are in window units, origin top-left, y down.
//
// A touch always shows its Began phase for a frame: when a touch (or the left button standing in for
// touch 0) goes down and up between two frames, the release and whatever arrived after it are held
// over to the next frame. A quick tap is then seen as Began, then Ended. Losing the focus cancels every
// touch and lets go of the buttons, since their releases may never arrive. Touch and InputEvent,
// the values it hands out and takes in, are kept with it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
};

// One raw input event, the unit of recording and replay.
struct InputEvent {
    enum class Type : uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove,
                                Scroll, KeyDown, KeyUp, Text, FocusLost, FocusGained };
    Type type = Type::MouseMove;
    int id = 0;        // finger id, mouse button or key code
    Vec2 position;     // window units
    float amount = 0;  // scroll
    std::string text;  // typed UTF-8 text
};

class Input {
public:
    Input();
    ~Input();

    // ---- feeding
    void feed(const InputEvent& e);
    // Starts this frame: applies the events fed since the last frame (or the replay's events).
    void newFrame();
    // Frames started so far; a recording numbers its events by this count.
    uint64_t frameNumber() const { return frame_; }

    // ---- touches
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    // The touch a tap reads: the last one that began this frame, else touch 0. Call only with at
    // least one touch.
    int lastBeganTouch() const {
        int picked = 0;
        for (int i = 0; i < touchCount(); ++i)
            if (touches_[static_cast<size_t>(i)].phase == TouchPhase::Began) picked = i;
        return picked;
    }
    // Whether a real touch screen delivers touches (else the mouse stands in as touch 0).
    bool touchScreen() const { return touchScreen_; }
    void setTouchScreen(bool on) { touchScreen_ = on; }

    // ---- the primary pointer: first touch, or the left button
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerDown() const { return pointerDown_; }  // pressed this frame
    bool pointerUp() const { return pointerUp_; }      // released this frame
    bool pointerCanceled() const { return pointerCanceled_; }  // and the release was a cancel
    Vec2 pointerPosition() const { return pointerPos_; }
    // Mouse buttons 0 left, 1 right, 2 middle.
    bool mouseButton(int b) const;
    bool mouseButtonDown(int b) const;
    bool mouseButtonUp(int b) const;
    Vec2 mousePosition() const { return mousePos_; }

    // ---- axes and keys
    // "Mouse ScrollWheel": wheel notches this frame (positive away from the user).
    float axis(std::string_view name) const;
    bool key(int code) const;      // SDL keycodes
    bool keyDown(int code) const;  // pressed this frame
    // Text typed this frame (UTF-8), for input fields.
    const std::string& textTyped() const { return text_; }
    int backspaces() const { return backspaces_; }
    bool focusLost() const { return focusLost_; }
    bool focusGained() const { return focusGained_; }

    // ---- recording and replay, frame by frame
    // A recording holds, for each frame, the events that arrived before it. Replaying it from the first
    // frame of a run gives that run's input state on every frame. A file that is not a recording, or
    // is damaged, is refused with a message naming the file, the line and the problem.
    // meta: words kept with the recording (the run's seed and scene), read back by replayMeta.
    using Meta = std::vector<std::pair<std::string, std::string>>;
    bool startRecording(const std::filesystem::path& file, std::string* error = nullptr, const Meta& meta = {});
    bool startReplay(const std::filesystem::path& file, std::string* error = nullptr);
    bool replaying() const { return replay_ != nullptr; }
    // Every recorded frame has been played (all of the recorded run's frames, when it was stopped
    // properly; else up to the last event).
    bool replayFinished() const;
    std::string replayMeta(const std::string& key) const;  // empty when not recorded
    // Ends the recording with the number of frames it covers. False (with the reason) when the file
    // could not be written completely.
    bool stopRecording(std::string* error = nullptr);

  private:
    void apply(const InputEvent& e);
    // Whether e would end a touch that began in this frame (and so has to wait a frame).
    bool endsFreshTouch(const InputEvent& e) const;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> heldOver_;  // from the last frame, applied before anything new
    std::vector<Touch> touches_;
    bool touchScreen_ = false;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false, pointerCanceled_ = false;
    Vec2 pointerPos_;
    int pointerFinger_ = -1;
    bool buttons_[3]{}, buttonsDown_[3]{}, buttonsUp_[3]{};
    Vec2 mousePos_;
    float scroll_ = 0;
    std::vector<int> keys_, keysDown_;
    std::string text_;
    int backspaces_ = 0;
    bool focusLost_ = false, focusGained_ = false;
    uint64_t frame_ = 0;
    struct Recorder;
    struct Replay;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<Replay> replay_;
};

}  // namespace engine
