// Touches and their phases, the mouse standing in as touch 0, the primary pointer, the scroll axis,
// and recording a run's input and replaying it frame by frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/input/input.h"

using namespace engine;
using Type = InputEvent::Type;

namespace {

// Feeds hand-made events to an Input, advances it with newFrame, and compares the state it shows.
// Events wait until newFrame takes them in, so each test feeds first, advances, and then reads.
// Touches and whole frames are turned into text, which lets a table row or a replayed frame be
// checked by comparing strings. The recording tests write a run to a scratch file and play it back
// in a second Input, then offer damaged files that must be refused.
InputEvent ev(Type type, int id = 0, Vec2 at = {}, float amount = 0, std::string text = {}) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = at;
    e.amount = amount;
    e.text = std::move(text);
    return e;
}

// The words are part of the expected strings in the tables below, so changing one means changing
// those too. The switch has no default, which lets a compiler warn when a phase is added.
const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "cancelled";
    }
    // Reached only by a value outside the phases listed, and keeps the function from ending
    // without a return.
    return "?";
}

// Everything a frame's input shows, as one line.
std::string snapshot(const Input& in) {
    // The replay test compares these lines frame by frame, so a piece of state is covered there
    // only if it is printed here.
    std::ostringstream s;
    for (const Touch& t : in.touches())
        s << "touch " << t.fingerId << ' ' << phaseName(t.phase) << " at " << t.position.x << ',' << t.position.y
          << " moved " << t.deltaPosition.x << ',' << t.deltaPosition.y << "; ";
    // Held, down and up are separate marks: a release frame reads "free up", while a press reads
    // "held down".
    s << "pointer " << (in.pointerHeld() ? "held" : "free") << (in.pointerDown() ? " down" : "")
      << (in.pointerUp() ? " up" : "") << " at " << in.pointerPosition().x << ',' << in.pointerPosition().y;
    // One digit for each button, so the left button held alone prints as 100.
    s << "; mouse " << in.mouseButton(0) << in.mouseButton(1) << in.mouseButton(2) << " at " << in.mousePosition().x
      << ',' << in.mousePosition().y;
    s << "; scroll " << in.axis("Mouse ScrollWheel") << "; keys " << in.key(SDLK_a) << in.keyDown(SDLK_a)
      << "; text \"" << in.textTyped() << "\" bs " << in.backspaces() << "; focus " << in.focusLost()
      << in.focusGained();
    return s.str();
}

// Each touch ends with a space, so expected strings do too, and no touches give an empty string. A
// finger 7 that moved by (5, 4) to (15, 24) prints as "7:moved@15,24 d5,4 ".
std::string touches(const Input& in) {
    std::ostringstream s;
    for (const Touch& t : in.touches())
        s << t.fingerId << ':' << phaseName(t.phase) << '@' << t.position.x << ',' << t.position.y << " d"
          << t.deltaPosition.x << ',' << t.deltaPosition.y << ' ';
    return s.str();
}

// A scratch folder named after the process id, so that parallel test processes do not share files.
// Its lifetime bounds that of the files in it, so it has to outlive their use.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("dashlight-input-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    // The error code overload keeps a failed removal from throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Binary mode writes the text byte for byte, without newline translation. The temporary stream
    // closes the file before the path is returned.
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return path / name;
    }
};

}  // namespace

TEST(Input, TouchPhasesFollowTheEventsOfEachFrame) {
    // One row per frame: the events that arrive before it, and the touches it shows.
    struct Frame {
        std::vector<InputEvent> events;
        std::string expected;
    } frames[] = {
        {{ev(Type::TouchDown, 7, {10, 20})}, "7:began@10,20 d0,0 "},
        {{}, "7:stationary@10,20 d0,0 "},
        {{ev(Type::TouchMove, 7, {12, 20}), ev(Type::TouchMove, 7, {15, 24})}, "7:moved@15,24 d5,4 "},
        {{ev(Type::TouchDown, 9, {100, 100})}, "7:stationary@15,24 d0,0 9:began@100,100 d0,0 "},
        {{ev(Type::TouchUp, 7, {16, 24}), ev(Type::TouchCancel, 9, {100, 100})},
         "7:ended@16,24 d1,0 9:cancelled@100,100 d0,0 "},
        {{}, ""},
        // A move for a finger that is not down is ignored.
        {{ev(Type::TouchMove, 3, {1, 1})}, ""},
        // Losing the focus cancels what is held (a touch that just began shows Began first).
        {{ev(Type::TouchDown, 1, {5, 5})}, "1:began@5,5 d0,0 "},
        {{ev(Type::TouchDown, 2, {6, 6}), ev(Type::FocusLost)}, "1:stationary@5,5 d0,0 2:began@6,6 d0,0 "},
        {{}, "1:cancelled@5,5 d0,0 2:cancelled@6,6 d0,0 "},
        {{}, ""},
    };
    // One Input runs through all the rows, so each row starts from the state the previous one left
    // and rows cannot be reordered or removed alone. For example, two moves in one frame take
    // finger 7 from (10, 20) to (15, 24), a change of (5, 4), and its release at (16, 24) in a
    // later row shows only the remaining (1, 0).
    Input in;
    int n = 0;
    for (const Frame& f : frames) {
        for (const InputEvent& e : f.events) in.feed(e);
        in.newFrame();
        EXPECT_EQ(touches(in), f.expected) << "frame " << n;
        ++n;
    }
}

TEST(Input, ATapWithinOneFrameShowsBeganThenEnded) {
    Input in;
    in.feed(ev(Type::TouchDown, 1, {5, 5}));
    // Press and release arrive before the same newFrame. Showing both at once would hide the press
    // from code that reads the state once a frame, so the release is held back to the next one.
    in.feed(ev(Type::TouchUp, 1, {6, 5}));
    in.feed(ev(Type::Scroll, 0, {}, 2));  // arrived after the release, so it waits with it
    in.newFrame();
    EXPECT_EQ(touches(in), "1:began@5,5 d0,0 ");
    EXPECT_TRUE(in.pointerDown());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0);
    in.newFrame();
    // The change is measured from the position shown in the frame before: 6 - 5 = 1.
    EXPECT_EQ(touches(in), "1:ended@6,5 d1,0 ");
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 2);
    // An ended touch is shown for a single frame and then leaves the list.
    in.newFrame();
    EXPECT_EQ(touches(in), "");

    // The same for a click of the left button on a machine without a touch screen.
    Input desk;
    desk.feed(ev(Type::MouseDown, 0, {30, 40}));
    desk.feed(ev(Type::MouseUp, 0, {30, 40}));
    desk.newFrame();
    EXPECT_EQ(touches(desk), "0:began@30,40 d0,0 ");
    // The button is delayed along with the touch: it still reads as held here, though its release
    // has already been fed.
    EXPECT_TRUE(desk.mouseButton(0));
    desk.newFrame();
    EXPECT_EQ(touches(desk), "0:ended@30,40 d0,0 ");
    EXPECT_TRUE(desk.mouseButtonUp(0));
}

TEST(Input, WithoutATouchScreenTheLeftButtonIsTouchZeroAndThePointer) {
    Input in;
    in.feed(ev(Type::MouseMove, 0, {50, 60}));
    in.newFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.pointerPosition(), Vec2(50, 60));  // a hovering mouse is the pointer

    in.feed(ev(Type::MouseDown, 1, {50, 60}));  // the right button is no touch
    in.newFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.mouseButton(1));
    EXPECT_FALSE(in.pointerHeld());

    // The press lands 2 to the right of the last hover position, yet the touch begins with no
    // change, because a touch's movement counts from its own start.
    in.feed(ev(Type::MouseDown, 0, {52, 60}));
    in.newFrame();
    EXPECT_EQ(touches(in), "0:began@52,60 d0,0 ");
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_TRUE(in.pointerDown());
    in.feed(ev(Type::MouseMove, 0, {58, 70}));
    in.newFrame();
    // From the press at (52, 60) to (58, 70) is (6, 10).
    EXPECT_EQ(touches(in), "0:moved@58,70 d6,10 ");
    EXPECT_EQ(in.pointerPosition(), Vec2(58, 70));
    EXPECT_FALSE(in.pointerDown());
    in.feed(ev(Type::MouseUp, 0, {58, 70}));
    in.newFrame();
    EXPECT_EQ(touches(in), "0:ended@58,70 d0,0 ");
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
}

TEST(Input, OnATouchScreenThePointerIsTheFirstTouchAndTheMouseMakesNoTouches) {
    Input in;
    in.feed(ev(Type::TouchDown, 4, {10, 10}));
    in.feed(ev(Type::TouchDown, 5, {90, 90}));
    in.newFrame();
    // No setting was made on this Input; it began like the mouse-driven ones above, and the
    // touches fed to it make the difference.
    EXPECT_TRUE(in.touchScreen());
    EXPECT_EQ(in.pointerPosition(), Vec2(10, 10));
    in.feed(ev(Type::TouchMove, 5, {80, 80}));
    // Fed while two fingers are down, at a place neither finger is at, so a mouse press that
    // leaked through would show as a third touch or a moved pointer.
    in.feed(ev(Type::MouseDown, 0, {200, 200}));
    in.newFrame();
    EXPECT_EQ(in.pointerPosition(), Vec2(10, 10));  // the second finger does not take the pointer
    EXPECT_EQ(in.touchCount(), 2);
    // Finger 5 is still down, but the pointer does not pass to it: the pointer reports its release
    // and stays where finger 4 let go.
    in.feed(ev(Type::TouchUp, 4, {11, 10}));
    in.newFrame();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), Vec2(11, 10));
}

TEST(Input, ScrollWheelAxisSumsTheFrameAndResets) {
    Input in;
    in.feed(ev(Type::Scroll, 0, {}, 1));
    in.feed(ev(Type::Scroll, 0, {}, 0.5f));
    in.newFrame();
    // Both events fall into one frame, so 1 + 0.5 = 1.5.
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 1.5f);
    EXPECT_EQ(in.axis("Horizontal"), 0);  // no other axes
    in.newFrame();
    EXPECT_EQ(in.axis("Mouse ScrollWheel"), 0);
}

TEST(InputRecording, AReplayGivesTheRecordedStateOnEveryFrame) {
    TempDir dir;
    std::filesystem::path file = dir.path / "run.input";
    // The values are chosen to strain the file format. Fractions such as 1.1 have no exact binary
    // form, so the position must come back as the same float, and the typed text holds a space and
    // a non-ASCII letter although spaces separate the fields of a row. The empty lists are frames
    // that pass without input.
    std::vector<std::vector<InputEvent>> script = {
        {ev(Type::MouseMove, 0, {1.1f, 2.2f})},
        {ev(Type::MouseDown, 0, {3.3f, 4.4f}), ev(Type::MouseUp, 0, {3.3f, 4.4f})},  // held over a frame
        {},
        {ev(Type::TouchDown, 12, {0.1f, 0.7f}), ev(Type::Scroll, 0, {}, -0.1f)},
        {ev(Type::TouchMove, 12, {0.3f, 0.75f}), ev(Type::KeyDown, SDLK_a), ev(Type::Text, 0, {}, 0, "é z")},
        {ev(Type::KeyUp, SDLK_a), ev(Type::KeyDown, SDLK_BACKSPACE), ev(Type::FocusLost)},
        {ev(Type::TouchCancel, 12, {0.3f, 0.8f}), ev(Type::FocusGained)},
        {},
    };
    std::vector<std::string> recorded;
    {
        Input in;
        // Advances the frame count before recording begins, so a recording that stored absolute
        // frame numbers would replay one frame late.
        in.newFrame();  // frames before the recording starts do not count
        ASSERT_TRUE(in.startRecording(file, nullptr, {{"seed", "42"}, {"scene", "1"}}));
        for (auto& events : script) {
            for (auto& e : events) in.feed(e);
            in.newFrame();
            recorded.push_back(snapshot(in));
        }
        // Recording is finished before the second Input opens the same file.
        in.stopRecording();
    }
    Input replay;
    std::string error;
    ASSERT_TRUE(replay.startReplay(file, &error)) << error;
    replay.feed(ev(Type::TouchDown, 99, {5, 5}));  // live input does not reach a replay
    EXPECT_EQ(replay.replayMeta("seed"), "42");
    EXPECT_EQ(replay.replayMeta("scene"), "1");
    // A key that was not recorded gives an empty string, not a failure.
    EXPECT_EQ(replay.replayMeta("other"), "");
    for (size_t i = 0; i < recorded.size(); ++i) {
        // The recorded run's last frames had no events; the replay still plays them.
        EXPECT_FALSE(replay.replayFinished()) << "frame " << i;
        replay.newFrame();
        EXPECT_EQ(snapshot(replay), recorded[i]) << "frame " << i;
    }
    // Playback counts as finished right after the last recorded frame, with no further newFrame
    // needed.
    EXPECT_TRUE(replay.replayFinished());
}

TEST(InputRecording, ADamagedRecordingIsRefusedWithFileLineAndProblem) {
    TempDir dir;
    const std::string header = "dashlight-input 1\n";
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"empty", "", "not an input recording"},
        {"other.txt", "hello\n0 0 0 0x0p+0 0x0p+0 0x0p+0 -\n", "not an input recording"},
        {"short", header + "0 5 1 0x0p+0\n", ":2: expected \"<frame> <type>"},
        {"extra", header + "0 5 1 0x0p+0 0x0p+0 0x0p+0 - more\n", ":2: expected"},
        {"type", header + "0 5 1 0x0p+0 0x0p+0 0x0p+0 -\n3 42 0 0x0p+0 0x0p+0 0x0p+0 -\n",
         ":3: unknown event type 42"},
        {"frame", header + "-1 5 1 0x0p+0 0x0p+0 0x0p+0 -\n", ":2: the frame number \"-1\""},
        {"number", header + "0 5 1 1.5x 0x0p+0 0x0p+0 -\n", ":2: a position or amount is not a finite number"},
        {"nan", header + "0 5 1 nan 0x0p+0 0x0p+0 -\n", ":2: a position or amount is not a finite number"},
        {"hex", header + "0 10 0 0x0p+0 0x0p+0 0x0p+0 zz\n", ":2: the text is not hexadecimal"},
        {"order", header + "4 5 1 0x0p+0 0x0p+0 0x0p+0 -\n2 5 1 0x0p+0 0x0p+0 0x0p+0 -\n",
         ":3: frame 2 comes after frame 4"},
        {"meta", header + "meta seed\n", ":2: expected \"meta <key> <value>\""},
        {"end", header + "4 5 1 0x0p+0 0x0p+0 0x0p+0 -\nend 3\n", ":3: the recording ends at frame 3, before"},
        {"after end", header + "end 3\n0 5 1 0x0p+0 0x0p+0 0x0p+0 -\n", ":3: nothing may follow the end line"},
    };
    for (const Case& c : cases) {
        std::filesystem::path f = dir.write(c.name, c.text);
        Input in;
        std::string error;
        EXPECT_FALSE(in.startReplay(f, &error)) << c.name;
        EXPECT_NE(error.find(f.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        // A refused file must leave the Input out of replay mode, not halfway into it.
        EXPECT_FALSE(in.replaying()) << c.name;
    }
    Input in;
    std::string error;
    // Nothing writes this file, so opening it fails, and the message still has to name the full
    // path.
    EXPECT_FALSE(in.startReplay(dir.path / "missing.input", &error));
    EXPECT_NE(error.find((dir.path / "missing.input").string()), std::string::npos) << error;
}
