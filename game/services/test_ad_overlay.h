#pragma once
// The local advertising backend's screen: a full-screen canvas, clearly labelled as a test
// advertisement, with a close button and a button that follows the advertisement out of the game.
// It survives scene loads, since the game moves on while an interstitial is still up. Its layout
// follows the window: the close button in the top right corner, and below it a column (title,
// kind, message, the advertiser's button) that shrinks to fit, so nothing overlaps from a tiny
// landscape window to a 4K portrait one.
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace dashlight {

class TestAdOverlay {
  public:
    static constexpr const char* Label = "TEST ADVERTISEMENT";

    void open(engine::World& world, bool rewarded, std::function<void()> onClose,
              std::function<void()> onLeave);
    void close();
    bool isOpen() const;
    engine::GameObject* root() const;
    // What the two buttons do.
    void pressClose();
    void pressVisit();
    // Lays the overlay out for this window size (window units); does nothing when it has not
    // changed since the last layout. The advertising backend calls it every frame.
    void layout(engine::Vec2 window);

  private:
    engine::Ref<engine::GameObject> root_;
    engine::Vec2 laidOutFor_{-1, -1};
    std::function<void()> onClose_, onLeave_;
};

}  // namespace dashlight
