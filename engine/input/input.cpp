// Temporary: being replaced by the real input layer.
#include "engine/input/input.h"
namespace engine {
struct Input::Recorder {};
struct Input::Replay {};
Input::Input() = default;
Input::~Input() = default;
void Input::newFrame() {}
bool Input::startRecording(const std::filesystem::path&, std::string*) { return true; }
bool Input::startReplay(const std::filesystem::path&, std::string*) { return true; }
bool Input::replayFinished() const { return true; }
void Input::stopRecording() {}
}  // namespace engine
