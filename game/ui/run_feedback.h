#pragma once
// What a player sees and hears when something happens in a run: each kind of moment has its own
// look (a ring, a flash, a jolt of the view, a pulse of the HUD, a number or a banner) and its own
// short synthesized sound, mixed under the music. Everything here only shows the state of play:
// it lives on a cosmetic object, draws from its own random source and never moves the camera
// itself, so a run plays out the same with or without it.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/platform/random.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dashlight {

enum class Cue { Hit, Damage, Kill, ComboTier, LevelUp, BossArrival, BossKill };

class RunFeedback : public engine::Component {
  public:
    static RunFeedback* current;

    // Shows and sounds the cue at a world point (the figure's position when at is empty); value is
    // the score a hit brought. Does nothing outside a run's scene.
    static void Signal(Cue cue, engine::Vec2 at, float value = 0);
    static void Signal(Cue cue);

    // The sound each cue plays (the damage sound comes from the figure itself).
    static const char* soundOf(Cue cue);
    // Cues shown since launch, by kind, for tests and the summary.
    static inline std::array<int, 7> cuesShown{};

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    struct Ring {
        engine::Ref<engine::GameObject> object;
        float age = 0, life = 0, from = 0, to = 0;
        engine::Color color;
    };
    struct Popup {
        engine::Ref<engine::Text> text;
        engine::Vec2 world;
        float age = 0, life = 0;
    };
    void play(Cue cue, engine::Vec2 at, float value);
    void ring(engine::Vec2 at, engine::Color c, float from, float to, float life);
    void flash(engine::Color c, float life);
    void shake(float amplitude, float life);
    void banner(const std::string& text, engine::Color c);
    void popup(engine::Vec2 at, const std::string& text);
    void pulseHud(engine::GameObject* widget);

    std::array<Ring, 8> rings_;
    size_t nextRing_ = 0;
    std::array<Popup, 4> popups_;
    size_t nextPopup_ = 0;
    engine::Ref<engine::Image> flash_;
    float flashAge_ = 0, flashLife_ = 0;
    engine::Color flashColor_;
    engine::Ref<engine::Text> banner_;
    float bannerAge_ = 0, bannerLife_ = 0;
    float shakeAge_ = 0, shakeLife_ = 0, shakeAmp_ = 0;
    engine::Vec2 shakeDir_{1, 0};
    engine::Ref<engine::GameObject> pulsed_;
    float pulseAge_ = 1;
    // Cosmetic randomness only: the game's seeded source is never drawn from here.
    engine::Random random_{0x5eedfeedULL};
};

}  // namespace dashlight
