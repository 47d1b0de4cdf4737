// Temporary: being replaced by the Box2D bridge.
#include "engine/physics/physics.h"
namespace engine {
struct Physics::Impl {};
Physics::Physics(World&) : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() = default;
void Physics::step(float) {}
int Layers::index(std::string_view n) { return n == "Default" ? 0 : -1; }
int Layers::add(std::string_view) { return 0; }
}  // namespace engine
