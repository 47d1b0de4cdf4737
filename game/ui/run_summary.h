#pragma once
// The end of a run as the player lives it: when the figure dies, what is on screen slows almost to
// a stop for a moment (the death effect plays out in it), then a card with the run's figures comes
// up and stays until the game-over advertisement or the upgrade screen replaces it. It runs beside
// the game-over sequence, on real time, and changes nothing that sequence does or waits for.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class RunSummary : public engine::Component {
  public:
    struct Figures {
        float score = 0;
        float best = 0;
        bool newBest = false;
        int level = 1;
        int newStars = 0;
    };

    static RunSummary* current;
    // Cards shown since launch.
    static inline int cardsShown = 0;

    // The slow motion's time scale and how long it lasts, and when the card comes up (real seconds
    // after the death; well inside the game-over sequence's own wait).
    static constexpr float beatTimeScale = 0.15f;
    static constexpr double beatSeconds = 0.6;
    static constexpr double cardAfterSeconds = 0.8;

    // Stars on the starchart when the run began; the card counts the run's new ones from it.
    int starsAtRunStart = 0;

    // Starts the end of the run on the scene's summary, if it has one. starsNow: the stars on the
    // starchart record just made; the new stars are those beyond the run's start.
    static void Begin(Figures figures, int starsNow);

    bool cardShown() const { return card_.get() != nullptr; }
    engine::GameObject* card() const { return card_.get(); }
    const Figures& figures() const { return figures_; }

    void onCreate() override { current = this; }
    void onDestroy() override;

  private:
    engine::Sequence EndOfRun();
    void showCard();
    Figures figures_;
    bool beating_ = false;
    engine::Ref<engine::GameObject> card_;
};

}  // namespace dashlight
