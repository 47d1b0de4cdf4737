#pragma once
// A pointer that circles its parent object (the figure) and turns toward the nearest object with its
// tag. It picks a target only when told to (the detector does); in between it keeps turning toward
// the one it has. Its sprite shows only while it has a target.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class Radar : public engine::Component {
  public:
    std::string TargetTag = "Star";

    // Picks the active object with the tag nearest to the parent (the first one on a tie) and shows
    // or hides the sprite accordingly.
    void Retarget();
    engine::GameObject* target() const;

    void onStart() override;
    void onUpdate() override;

    static void fields(engine::Fields<Radar>& f) { f("TargetTag", &Radar::TargetTag); }

    // Within this angle of its target the radar rests.
    static constexpr float restAngle = 5;

  private:
    engine::Vec2 centre() const;
    void show(bool on);
    engine::Ref<engine::GameObject> targetObject;
};

}  // namespace dashlight
