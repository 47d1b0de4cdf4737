#include "game/upgrades/star_birth.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/flow/extensions.h"
#include "game/flow/game_manager.h"
#include "game/player/player.h"
#include "game/services/game_services.h"
#include "game/upgrades/fast_travel.h"

namespace dashlight {

engine::GameObject* StarBirth::Make(engine::World& world, const engine::TemplateRef& prefab, engine::Vec3 at,
                                    float growthTime, bool small) {
    if (Social::CanReport(world.context()))
        for (const char* id :
             {"achievement_32", "achievement_33", "achievement_34", "achievement_35", "achievement_36"})
            Social::IncrementAchievement(world.context(), id, 1);

    engine::GameObject* star = world.instantiate(prefab, at);
    if (!star) return nullptr;

    // The grow-in runs on the game manager: the figure may be switched off at once (a star made at
    // game over), and the manager outlives it. Without a manager the star grows on its own.
    GameManager* gm = GameManager::GetGameManager;
    engine::Component* host = gm;
    if (!host && !star->components().empty()) host = star->components().front().get();
    if (host)
        host->startSequence(
            Extensions::GrowObjectUpToSize(growthTime, engine::Ref<engine::GameObject>(star)));

    const bool bossFight = gm && gm->gameState == 2;
    if (bossFight)
        if (auto* sr = star->getComponent<engine::SpriteRenderer>())
            sr->sprite = small ? gm->SmallStarLockedSprite : gm->LargeStarLockedSprite;

    // Every star hides its travel button while it cannot be used: without the upgrade, and during a
    // boss fight, when the other stars have theirs hidden too (the boss's death shows them again).
    const Player* player = Player::GetPlayer;
    const bool travel = player && player->HyperspaceUpgrade && player->HyperspaceUpgrade->Unlocked;
    if (!travel || bossFight)
        if (auto* canvas = star->getComponentInChildren<engine::Canvas>(true))
            if (auto* button = canvas->gameObject().getComponentInChildren<engine::Button>(true))
                button->gameObject().setActive(false);
    return star;
}

}  // namespace dashlight
