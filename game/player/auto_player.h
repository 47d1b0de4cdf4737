#pragma once
// A built-in player for unattended runs. It plays through the same input path a person uses: it
// works out a tap and feeds it to the input as a touch, so the figure's widget filter, the clamp and
// every rule after them apply as they would to a finger.
//
// In the game scene it dashes through the nearest enemy it can hit and still land clear of enemies,
// prefers a dash that passes through several, lands on stars to heal, and steps away when enemies
// close in with nothing to hit. In the menus it presses the buttons that lead on, and it taps the
// loading screen. In the guided tutorial it skips, or with playTutorial it taps through the stages
// that explain and dashes through each stage's enemies. Its choices are fixed rules over the
// world's state: the same run plays the same.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "engine/platform/random.h"

namespace engine {
class World;
}

namespace dashlight {

class Player;
class TutorialManager;

class AutoPlayer : public engine::Component {
  public:
    // Seconds of real time to wait between two taps in the menus, and between two dashes (a
    // person's reaction): the same at any frame rate.
    float menuTapInterval = 0.75f;
    float dashInterval = 0.25f;
    // Plays the guided tutorial through, stage by stage, instead of skipping it.
    bool playTutorial = false;
    // How far a tap may land from the point aimed at, in world units: fingers are not exact.
    float aimError = 0.25f;
    // The share of dashes played carelessly: straight at the nearest enemy, landing just past its
    // middle, without looking at what is around. Without slips the built-in player never loses.
    float mistakeRate = 0.05f;
    // Clear space kept between the landing figure and an enemy's collider.
    float landingMargin = 0.35f;
    // An enemy this close (collider to collider) with nothing to hit makes the figure step away.
    float crowdDistance = 0.6f;

    // The buttons that lead on, pressed in this order of preference.
    static const std::vector<std::string>& buttonNames();

    // Puts a player on an object that survives every scene load.
    static AutoPlayer* Attach(engine::World& world);

    // Taps and dashes decided so far (the run summary and tests read them).
    int tapsFed = 0;
    int dashesChosen = 0;

    // What the player would do now in the game scene: the world point to tap, or false to wait.
    bool ChooseDash(const Player& player, engine::Vec2& target) const;

    void onStart() override;

    static void fields(engine::Fields<AutoPlayer>& f) {
        f("menuTapInterval", &AutoPlayer::menuTapInterval)("dashInterval", &AutoPlayer::dashInterval);
        f("landingMargin", &AutoPlayer::landingMargin)("crowdDistance", &AutoPlayer::crowdDistance);
        f("aimError", &AutoPlayer::aimError)("mistakeRate", &AutoPlayer::mistakeRate);
        f("playTutorial", &AutoPlayer::playTutorial);
    }

  private:
    engine::Sequence Play();
    void Decide();
    bool PlayGame(Player& player);
    void PlayTutorial(TutorialManager& tutorial);
    bool waited(float seconds) const { return secondsSinceTap_ + 1e-6 >= seconds; }
    bool CarelessDash(const Player& player, engine::Vec2& target) const;
    bool PressButton();
    void Tap(engine::Vec2 screen);
    bool OverButton(engine::Vec2 screen) const;

    double secondsSinceTap_ = 0;
    // Its own draws, so that playing leaves the game's seeded draws as they would be.
    engine::Random aim_;
    bool wasJumping_ = false;
};

}  // namespace dashlight
