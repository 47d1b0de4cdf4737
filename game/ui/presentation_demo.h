#pragma once
// A scene that shows every piece of the presentation layer at once: sprites with glow, lines,
// particles, a render target filled by a CPU pass, and a canvas with every widget. Screenshots of it
// at landscape and portrait sizes are how we look at the renderer. A scene file shows it through the
// PresentationDemo component, which builds the demo when it is created.
#include <memory>

#include "engine/core/component.h"

namespace engine {
class World;
class RenderTarget;
}  // namespace engine

namespace dashlight {

// Builds the demo objects into the world (the render target lives as long as the returned holder).
std::unique_ptr<engine::RenderTarget> buildPresentationDemo(engine::World& world);

class PresentationDemo : public engine::Component {
  public:
    PresentationDemo();
    ~PresentationDemo() override;
    void onCreate() override;
    // Throws a new burst of sparks every 0.4 s, so any frame of the demo shows some fresh ones.
    void onUpdate() override;

  private:
    std::unique_ptr<engine::RenderTarget> sector_;
    double nextBurst_ = 0.4;
};

}  // namespace dashlight
