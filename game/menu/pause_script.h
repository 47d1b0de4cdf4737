#pragma once
// The pause control of the game scene. Pausing stops game time (time scale 0) and shows the pause
// overlay; unpausing always returns to normal speed, whatever slow motion ran before. Only a run
// can be paused. The Escape key toggles too, and a window that loses focus (or an app sent to the
// background) pauses a running game so nothing happens while the player is away.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace dashlight {

class PauseScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> PauseObject;
    // The overlay's "How to play" control, made the first time the overlay opens: a run that is
    // never paused carries none of it.
    engine::TemplateRef HowToPlayButton;

    void TogglePause();
    // Leaves the run: normal speed, overlay hidden, and the figure loses all its health, so the run
    // ends through the usual game over and is recorded.
    void QuitToMenu();

    static bool Paused(const engine::World& world);

    void onStart() override;
    void onUpdate() override;

    static void fields(engine::Fields<PauseScript>& f) {
        f("PauseObject", &PauseScript::PauseObject)("HowToPlayButton", &PauseScript::HowToPlayButton);
    }

  private:
    void addHowToPlay();
    bool howToPlayAdded_ = false;
};

}  // namespace dashlight
