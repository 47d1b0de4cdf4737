/*
 * Turns queued input events into per-frame state for touches, a single pointer, mouse buttons,
 * keys, scroll and text. feed only queues; newFrame clears the one-frame flags, takes the events
 * that have arrived, writes them to a recording if one is open, and applies them in order. During
 * a replay the events come from the parsed file instead and take the same path, so the state is
 * worked out the same way. Recordings and replays both measure frames from the value frame_ had
 * when they began.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Recording: a header line, "meta <key> <value>" lines (the run's seed and scene), one line per event,
// "<frame> <type> <id> <x> <y> <amount> <text as hex>", and "end <frames>" when the recording stops.
// Frames count from the start of the recording. Floats are written with %a so a replay sees exactly
// the values that were recorded.

namespace {
constexpr const char* kHeader = "dashlight-input 1";

// Hex keeps spaces and line breaks in typed text from splitting the line into wrong fields: "Hi"
// becomes 4869. Empty text becomes "-", because the reader needs a word in every field.
std::string toHex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out.empty() ? "-" : out;
}

// Takes only what toHex writes: pairs of lowercase digits. 4a gives 4 * 16 + 10 = 74, the letter
// J.
bool fromHex(const std::string& s, std::string& out) {
    out.clear();
    if (s == "-") return true;
    if (s.size() % 2) return false;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < s.size(); i += 2) {
        int a = val(s[i]), b = val(s[i + 1]);
        if (a < 0 || b < 0) return false;
        out.push_back(static_cast<char>(a * 16 + b));
    }
    return true;
}
}  // namespace

struct Input::Recorder {
    std::filesystem::path file;
    std::ofstream out;
    uint64_t firstFrame = 0;
};

// events is in frame order, which startReplay checks, so next can walk it from front to back.
struct Input::Replay {
    std::vector<std::pair<uint64_t, InputEvent>> events;
    std::map<std::string, std::string> meta;
    size_t next = 0;
    uint64_t firstFrame = 0;
    std::optional<uint64_t> frames;  // how many frames the recorded run had
};

Input::Input() = default;
// Closes an open recording, so its end line is written even if nobody stopped it.
Input::~Input() { stopRecording(); }

void Input::feed(const InputEvent& e) {
    if (replay_) return;  // a replay owns the input
    queued_.push_back(e);
}

void Input::newFrame() {
    // What happened last frame settles: ended touches go, the rest are stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    pointerDown_ = pointerUp_ = pointerCanceled_ = false;
    for (int b = 0; b < 3; ++b) buttonsDown_[b] = buttonsUp_[b] = false;
    keysDown_.clear();
    scroll_ = 0;
    text_.clear();
    backspaces_ = 0;
    focusLost_ = focusGained_ = false;

    std::vector<InputEvent> arrived;
    if (replay_) {
        Replay& r = *replay_;
        // Recorded frames start at 0 and are shifted by where the replay began: an event of frame
        // 3 in a replay begun at frame 10 arrives when frame_ is 13.
        while (r.next < r.events.size() && r.events[r.next].first + r.firstFrame <= frame_)
            arrived.push_back(r.events[r.next++].second);
    } else {
        arrived.swap(queued_);
    }
    // The recording keeps what arrived; holding over is worked out again on replay, the same way.
    if (recorder_) {
        for (const InputEvent& e : arrived) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%llu %d %d %a %a %a ",
                          static_cast<unsigned long long>(frame_ - recorder_->firstFrame),
                          static_cast<int>(e.type), e.id, double(e.position.x), double(e.position.y),
                          double(e.amount));
            recorder_->out << buf << toHex(e.text) << '\n';
        }
        // Flushed each frame, so a run that dies midway still leaves the events up to then.
        recorder_->out.flush();
    }
    std::vector<InputEvent> events;
    // Events held over go before new arrivals, or a release could fall behind a later press.
    events.swap(heldOver_);
    events.insert(events.end(), std::make_move_iterator(arrived.begin()), std::make_move_iterator(arrived.end()));
    size_t i = 0;
    for (; i < events.size(); ++i) {
        // A quick tap can bring press and release together. The press is applied now and the
        // release next frame, so game code sees Began for a full frame before Ended.
        if (endsFreshTouch(events[i])) break;
        apply(events[i]);
    }
    // Keep the order: the release and everything after it wait for the next frame.
    heldOver_.assign(std::make_move_iterator(events.begin() + static_cast<long>(i)),
                     std::make_move_iterator(events.end()));
    ++frame_;
}

namespace {
// Ended touches are skipped, so a finger id that comes down again in the same frame gets a fresh
// touch.
Touch* findTouch(std::vector<Touch>& touches, int id) {
    for (Touch& t : touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}
}  // namespace

// Tells whether applying the event would end a touch that began in this very frame. The answer
// depends on touches_, so newFrame asks it event by event, after applying the ones before.
bool Input::endsFreshTouch(const InputEvent& e) const {
    using T = InputEvent::Type;
    int id;
    if (e.type == T::FocusLost) {  // cancels every touch
        for (const Touch& t : touches_)
            if (t.phase == TouchPhase::Began) return true;
        return false;
    }
    if (e.type == T::TouchUp || e.type == T::TouchCancel)
        id = e.id;
    else if (e.type == T::MouseUp && e.id == 0 && !touchScreen_)
        id = 0;
    else
        return false;
    for (const Touch& t : touches_)
        if (t.fingerId == id && t.phase == TouchPhase::Began) return true;
    return false;
}

// Updates the state for one event. The first finger down becomes the pointer and keeps that role
// until it lifts; fingers already down don't inherit it, only a later press can take it.
void Input::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    auto touchDown = [&](int id, Vec2 p) {
        if (Touch* t = findTouch(touches_, id)) {  // a repeated down moves the touch
            // Deltas add up over the frame: moves from 10 to 14 and on to 20 give 10, not 6.
            t->deltaPosition = t->deltaPosition + (p - t->position);
            t->position = p;
            return;
        }
        touches_.push_back(Touch{id, TouchPhase::Began, p, {}});
        if (pointerFinger_ < 0) {
            pointerFinger_ = id;
            pointerHeld_ = pointerDown_ = true;
            pointerPos_ = p;
        }
    };
    auto touchMove = [&](int id, Vec2 p) {
        Touch* t = findTouch(touches_, id);
        if (!t) return;
        t->deltaPosition = t->deltaPosition + (p - t->position);
        t->position = p;
        // A touch that moves in its first frame stays Began, so the press isn't missed.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        if (id == pointerFinger_) pointerPos_ = p;
    };
    auto touchUp = [&](int id, Vec2 p, bool cancel) {
        Touch* t = findTouch(touches_, id);
        if (!t) return;
        t->deltaPosition = t->deltaPosition + (p - t->position);
        t->position = p;
        // The touch stays in the list for the rest of this frame; the next newFrame removes it.
        t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        if (id == pointerFinger_) {
            pointerFinger_ = -1;
            pointerHeld_ = false;
            pointerUp_ = true;
            pointerCanceled_ = cancel;
            pointerPos_ = p;
        }
    };
    switch (e.type) {
        // Set by the first touch and not cleared here; from then on the left mouse button no
        // longer acts as touch 0.
        case T::TouchDown: touchScreen_ = true; touchDown(e.id, e.position); break;
        case T::TouchMove: touchMove(e.id, e.position); break;
        case T::TouchUp: touchUp(e.id, e.position, false); break;
        case T::TouchCancel: touchUp(e.id, e.position, true); break;
        case T::MouseDown:
            mousePos_ = e.position;
            if (e.id >= 0 && e.id < 3) {
                buttons_[e.id] = true;
                buttonsDown_[e.id] = true;
            }
            // Without a touch screen the left button is touch 0.
            if (e.id == 0 && !touchScreen_) touchDown(0, e.position);
            break;
        case T::MouseUp:
            mousePos_ = e.position;
            if (e.id >= 0 && e.id < 3) {
                buttons_[e.id] = false;
                buttonsUp_[e.id] = true;
            }
            if (e.id == 0 && !touchScreen_) touchUp(0, e.position, false);
            break;
        case T::MouseMove:
            mousePos_ = e.position;
            // A drag moves touch 0, while hovering just moves the pointer's position.
            if (!touchScreen_ && buttons_[0]) touchMove(0, e.position);
            else if (!touchScreen_ && pointerFinger_ < 0) pointerPos_ = e.position;
            break;
        case T::Scroll: scroll_ += e.amount; break;
        case T::KeyDown:
            if (e.id == SDLK_BACKSPACE) ++backspaces_;
            // keys_ lists each held key once, while keysDown_ holds the presses of this frame
            // alone.
            if (std::find(keys_.begin(), keys_.end(), e.id) == keys_.end()) keys_.push_back(e.id);
            keysDown_.push_back(e.id);
            break;
        case T::KeyUp: keys_.erase(std::remove(keys_.begin(), keys_.end(), e.id), keys_.end()); break;
        case T::Text: text_ += e.text; break;
        case T::FocusLost: {
            // The releases may never come while the window is away: every touch and button is let go.
            focusLost_ = true;
            // The ids are gathered first with findTouch's own test, so each lookup below finds its
            // touch.
            std::vector<int> held;
            for (const Touch& t : touches_)
                if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) held.push_back(t.fingerId);
            for (int id : held) touchUp(id, findTouch(touches_, id)->position, true);
            for (int b = 0; b < 3; ++b)
                if (buttons_[b]) buttons_[b] = false, buttonsUp_[b] = true;
            break;
        }
        case T::FocusGained: focusGained_ = true; break;
    }
}

bool Input::mouseButton(int b) const { return b >= 0 && b < 3 && buttons_[b]; }
bool Input::mouseButtonDown(int b) const { return b >= 0 && b < 3 && buttonsDown_[b]; }
bool Input::mouseButtonUp(int b) const { return b >= 0 && b < 3 && buttonsUp_[b]; }

float Input::axis(std::string_view name) const {
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0;
}

bool Input::key(int code) const { return std::find(keys_.begin(), keys_.end(), code) != keys_.end(); }
bool Input::keyDown(int code) const { return std::find(keysDown_.begin(), keysDown_.end(), code) != keysDown_.end(); }

// Opens the file afresh and writes the header and meta lines. startReplay splits meta lines at
// spaces, so a key or value must be a single word and not empty.
bool Input::startRecording(const std::filesystem::path& file, std::string* error, const Meta& meta) {
    auto r = std::make_unique<Recorder>();
    r->file = file;
    r->out.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out) {
        if (error)
            *error = "cannot write the input recording " + file.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    r->out << kHeader << '\n';
    for (auto& [k, v] : meta) r->out << "meta " << k << ' ' << v << '\n';
    r->firstFrame = frame_;
    recorder_ = std::move(r);
    return true;
}

// Parses the whole file before changing any state, so a bad file leaves the input as it was.
bool Input::startReplay(const std::filesystem::path& file, std::string* error) {
    // A recording of hours of play stays far below this; a pipe or a device is refused unread.
    std::string text, why;
    if (!DataFolder::readFile(file, text, &why, size_t(256) << 20, "an input recording")) {
        if (error) *error = "cannot read the input recording " + file.string() + ": " + why;
        return false;
    }
    std::istringstream in(std::move(text));
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        if (error) *error = file.string() + ": not an input recording (expected the line \"" + kHeader + "\")";
        return false;
    }
    auto r = std::make_unique<Replay>();
    int lineNo = 1;
    auto fail = [&](const std::string& what) {
        if (error) *error = file.string() + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    constexpr const char* kLineForm = "expected \"<frame> <type> <id> <x> <y> <amount> <text in hex or ->\"";
    // strtof reads the hex floats that %a writes. The end check refuses trailing characters, and
    // infinities and NaN are turned away.
    auto number = [](const std::string& text, float& out) {
        char* end = nullptr;
        out = std::strtof(text.c_str(), &end);
        return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        if (r->frames) return fail("nothing may follow the end line");
        std::istringstream ls(line);
        std::string fs, xs, ys, as, hex, rest;
        if (line.rfind("meta ", 0) == 0) {
            std::string key, value;
            // The last read has to fail: a fourth word means the line is malformed.
            if (!(ls >> rest >> key >> value) || (ls >> rest)) return fail("expected \"meta <key> <value>\"");
            r->meta[key] = value;
            continue;
        }
        if (line.rfind("end ", 0) == 0) {
            ls >> rest >> fs;
            // At most 18 digits, which fits 64 bits, so stoull below can't go out of range and
            // throw.
            if (fs.empty() || fs.find_first_not_of("0123456789") != std::string::npos || fs.size() > 18 || (ls >> rest))
                return fail("expected \"end <number of frames>\"");
            uint64_t frames = std::stoull(fs);
            // Frames count from 0, so an event in frame 4 needs an end of at least 5.
            if (!r->events.empty() && frames <= r->events.back().first)
                return fail("the recording ends at frame " + fs + ", before its last event");
            r->frames = frames;
            continue;
        }
        int type = 0, id = 0;
        if (!(ls >> fs >> type >> id >> xs >> ys >> as >> hex) || (ls >> rest)) return fail(kLineForm);
        if (fs.find_first_not_of("0123456789") != std::string::npos || fs.size() > 18)
            return fail("the frame number \"" + fs + "\" is not a whole number");
        uint64_t frame = std::stoull(fs);
        if (type < 0 || type > static_cast<int>(InputEvent::Type::FocusGained))
            return fail("unknown event type " + std::to_string(type));
        InputEvent e;
        e.type = static_cast<InputEvent::Type>(type);
        e.id = id;
        if (!number(xs, e.position.x) || !number(ys, e.position.y) || !number(as, e.amount))
            return fail("a position or amount is not a finite number; " + std::string(kLineForm));
        if (!fromHex(hex, e.text)) return fail("the text is not hexadecimal");
        // Equal frames are fine, as several events can share one; going backwards would break
        // newFrame's walk.
        if (!r->events.empty() && frame < r->events.back().first)
            return fail("frame " + fs + " comes after frame " + std::to_string(r->events.back().first));
        r->events.emplace_back(frame, std::move(e));
    }
    // Live events still waiting are dropped, as they would mix into the replay.
    queued_.clear();
    heldOver_.clear();
    r->firstFrame = frame_;
    replay_ = std::move(r);
    return true;
}

// With an end line, finished means the recorded number of frames has passed: begun at frame 100
// with an end of 50, it is done once frame_ is 150. Without one, it means the events have run out
// and none is held over. Having no replay counts as finished.
bool Input::replayFinished() const {
    if (!replay_) return true;
    const Replay& r = *replay_;
    if (r.frames) return frame_ >= r.firstFrame + *r.frames;
    return r.next >= r.events.size() && heldOver_.empty();
}

// Gives an empty string when there is no replay or the key is unknown.
std::string Input::replayMeta(const std::string& key) const {
    if (!replay_) return {};
    auto it = replay_->meta.find(key);
    return it == replay_->meta.end() ? std::string() : it->second;
}

// Writes the end line and reports whether the whole file was written. The stream keeps an earlier
// failure, so the check after the flush covers the lines before it, and the second check catches
// errors from closing. With no recording open it succeeds.
bool Input::stopRecording(std::string* error) {
    if (!recorder_) return true;
    recorder_->out << "end " << (frame_ - recorder_->firstFrame) << '\n';
    recorder_->out.flush();
    bool ok = static_cast<bool>(recorder_->out);
    recorder_->out.close();
    ok = ok && !recorder_->out.fail();
    if (!ok && error)
        *error = "the input recording " + recorder_->file.string() + " could not be written completely";
    recorder_.reset();
    return ok;
}

}  // namespace engine
