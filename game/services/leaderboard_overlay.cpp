#include "game/services/leaderboard_overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dashlight {

void LeaderboardOverlay::show(engine::World& world, const std::vector<int64_t>&) {
    close();
    engine::GameObject* root = world.createObject("LeaderboardOverlay");
    root->keepAcrossLoads();
    root_ = root;
}

void LeaderboardOverlay::close() {
    if (engine::GameObject* r = root_.get()) r->world().destroy(r);
    root_.reset();
}

bool LeaderboardOverlay::showing() const { return root_.get() != nullptr; }
engine::GameObject* LeaderboardOverlay::root() const { return root_.get(); }

}  // namespace dashlight
