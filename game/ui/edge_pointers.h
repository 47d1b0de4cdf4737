#pragma once
// Arrows on the edge of the area the HUD leaves free, one for each boss and for each enemy near
// enough to threaten the figure that is off screen or hidden under the HUD. An arrow points from
// the figure toward its enemy, takes the enemy's colour, and shrinks as the enemy is farther off;
// a boss's arrow is larger. Enemies in one direction share an arrow, the boss's or the nearest. The arrows
// only show the state of play: they live on a cosmetic object and read the world without changing it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class BasicEnemy;

class EdgePointers : public engine::Component {
  public:
    struct Pointer {
        const BasicEnemy* enemy = nullptr;
        engine::Vec2 screen;  // the arrow's centre, window units, origin top-left
        float size = 0;       // the arrow's height, window units
        bool boss = false;
    };

    // Enemies within this distance of the figure threaten it (bosses always do), world units.
    float threatRange = 9;
    static constexpr int maxPointers = 8;

    // The arrows shown this frame, bosses first, then nearest first, one per direction.
    const std::vector<Pointer>& pointers() const { return shown_; }

    void onCreate() override;
    void onLateUpdate() override;

  private:
    void hideFrom(size_t first);
    std::vector<engine::Ref<engine::GameObject>> arrows_;
    std::vector<Pointer> shown_;
};

}  // namespace dashlight
