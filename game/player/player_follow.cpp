#include "game/player/player_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_burst.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"

namespace dashlight {

void PlayerFollow::onUpdate() {
    Player* p = Player::GetPlayer;
    if (p) transform().setPosition(p->transform().position());

    GameManager* gm = GameManager::GetGameManager;
    if (!gm || gm->gameState <= 0) return;
    // The game manager clears playedOnce at each run start, so the burst plays once per run.
    engine::GameObject* controller = world().findWithTag("GameController");
    GameManager* tagged = controller ? controller->getComponent<GameManager>() : nullptr;
    if (!tagged || tagged->playedOnce) return;
    if (auto* burst = gameObject().getComponent<engine::ParticleBurst>()) burst->emit();
    tagged->playedOnce = true;
}

}  // namespace dashlight
