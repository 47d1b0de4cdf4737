#pragma once
// A scene that shows every piece of the presentation layer at once: sprites with glow, lines,
// particles, a render target filled by a CPU pass, and a canvas with every widget. Screenshots of it
// at landscape and portrait sizes are how we look at the renderer.

namespace engine {

class World;

void buildPresentationDemo(World& world);

}  // namespace engine
