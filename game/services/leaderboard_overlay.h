#pragma once
// The local game-services backend's leaderboard screen: a canvas with a panel listing the best
// scores, closed by a tap anywhere.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace dashlight {

class LeaderboardOverlay {
public:
    static constexpr size_t kRowsShown = 10;

    // scores: best first.
    void show(engine::World& world, const std::vector<int64_t>& scores);
    void close();
    bool showing() const;
    engine::GameObject* root() const;

private:
    engine::Ref<engine::GameObject> root_;
};

}  // namespace dashlight
