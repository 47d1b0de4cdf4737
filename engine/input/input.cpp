// Temporary: being replaced by the real input layer.
#include "engine/input/input.h"
namespace engine {
struct Input::Recorder {};
struct Input::Replay {};
Input::Input() = default;
Input::~Input() = default;
void Input::newFrame() {}
}  // namespace engine
