#pragma once
// Keeps the main camera over the figure: after every frame's updates it covers a fixed fraction of
// the way to the figure (or, without a playable figure, to the tutorial figure). With neither, the
// camera stays where it is. The view is then framed so that the figure sits in the middle of the
// area the HUD leaves free rather than in the middle of the screen.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace dashlight {

class CameraFollow : public engine::Component {
  public:
    // The fraction of the remaining distance covered per frame, whatever the frame time.
    float LerpIntensity = 0.9f;
    // The tutorial figure to follow when there is no playable figure.
    engine::Ref<engine::GameObject> PlayerTutTarget;

    static constexpr float cameraZ = -15;
    // Frame the figure in the HUD's free area. Off for replays recorded before the framing, whose
    // taps were aimed at a view centred on the figure.
    static inline bool frameBesideHud = true;
    // The framing now: how far the figure sits from the screen's middle, in window units.
    engine::Vec2 framing() const { return framing_; }

    void onStart() override;
    void onLateUpdate() override;

    static void fields(engine::Fields<CameraFollow>& f) {
        f("LerpIntensity", &CameraFollow::LerpIntensity)("PlayerTutTarget", &CameraFollow::PlayerTutTarget);
    }

  private:
    void frame();
    engine::Vec2 framing_;
    bool framed_ = false;
};

}  // namespace dashlight
