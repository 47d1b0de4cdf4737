#pragma once
// The run's presentation: the edge pointers, the feedback cues and the end-of-run summary, on one
// cosmetic object of the game scene made at each run start. Cosmetic objects take no part in the
// simulation (the state hash passes over them), so a run plays out the same with or without them.
namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace dashlight {

class RunPresentation {
  public:
    // Makes the object (or finds the one already made for this scene). starsAtRunStart: the stars
    // on the starchart as the run begins.
    static engine::GameObject* Attach(engine::World& world, int starsAtRunStart);
    static constexpr const char* objectName = "Run Presentation";
};

}  // namespace dashlight
