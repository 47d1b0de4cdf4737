// The spawn director and the bosses: ordinary enemies on a clock that speeds up with the run, a
// boss at every third level, and what the boss's death gives back.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/enemies/basic_enemy.h"
#include "game/flow/extensions.h"
#include "game/flow/game_manager.h"
#include "game/flow/star_layers.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/run_feedback.h"
#include "game/ui/ui_manager.h"
#include "game/upgrades/fast_travel.h"
#include "game/upgrades/pioneer_star.h"

namespace dashlight {

namespace {

BasicEnemy* enemyOf(engine::GameObject* o) {
    if (!o) return nullptr;
    if (auto* e = o->getComponent<BasicEnemy>()) return e;
    return o->getComponentInChildren<BasicEnemy>(true);
}

bool onStar(engine::World& w, engine::Vec2 p) {
    for (engine::Collider* c : w.physics().overlapCircle(p, 0.1f, starLayers()))
        if (c->gameObject().compareTag("Star")) return true;
    return false;
}

// The fast-travel button of a star: the image under the canvas among its children.
engine::GameObject* travelButtonOf(engine::GameObject* star) {
    auto* canvas = star->getComponentInChildren<engine::Canvas>(true);
    if (!canvas) return nullptr;
    auto* image = canvas->gameObject().getComponentInChildren<engine::Image>(true);
    return image ? &image->gameObject() : nullptr;
}

}  // namespace

void GameManager::calculateSpawnFrequency() {
    const Player* player = Player::GetPlayer;
    const float combo = player ? static_cast<float>(player->NoHitCombo) : 0;
    const float A = std::min(1.05f * (std::log(0.0035f * sessionScore + 1.0f) / std::log(2.71f)), 2.5f);
    const float B = std::min(std::exp(0.006931f * combo) - 1.0f, 1.0f);
    const float C = std::min(0.05f * static_cast<float>(SkillPointTotal), 2.0f);
    spawnFrequency = 1.0f / (A + 2.5f + B + C);
}

float GameManager::PlacementDistance(int b, float J) {
    const float fb = static_cast<float>(b);
    return b < 30 ? J * fb / 30.0f : J + (fb - 30.0f) * (spawnDistance - J) / 70.0f;
}

void GameManager::SpawnEnemy() {
    // The guided tutorial places its own enemies.
    if (TutorialManager::GetTutorial) return;
    spawnTimer = 0;

    engine::World& w = world();
    engine::Random& random = w.random();
    float r = random.range(0.0f, enemyWeightTotal);

    if (!spawnScores.empty()) {
        k = static_cast<int>(spawnScores.size()) - 1;
        for (size_t i = 0; i < spawnScores.size(); ++i)
            if (spawnScores[i] > sessionScore) {
                k = static_cast<int>(i);
                break;
            }
    }

    const SpawnData* row = nullptr;
    for (const SpawnData& s : enemySpawn) {
        const float weight = k >= 0 && static_cast<size_t>(k) < s.spawnWeights.size()
                                 ? s.spawnWeights[static_cast<size_t>(k)]
                                 : 0;
        r -= weight;
        if (r <= 0) {
            row = &s;
            break;
        }
    }

    Player* player = Player::GetPlayer;
    if (row && player && !row->enemy.empty()) {
        // Most enemies come beyond the jump range, a few within it.
        const engine::Vec3 p = player->transform().position();
        const int b = random.range(1, 100);
        const float J = player->GetJumpDistance();
        const float d = PlacementDistance(b, J);
        const float angle = random.range(0.0f, 2.0f) * engine::kPi;
        const engine::Vec3 at{p.x + std::cos(angle) * d, p.y + std::sin(angle) * d, 0};

        if (engine::GameObject* enemy = w.instantiate(row->enemy, at)) {
            BasicEnemy* be = enemyOf(enemy);
            if (be) be->Initialize();
            // A refused enemy is gone already; it needs no effect and no grow-in.
            if (!enemy->destroyed()) {
                if (be && !be->SpawnParticles.empty())
                    if (engine::GameObject* fx =
                            w.instantiate(be->SpawnParticles, enemy->transform().position())) {
                        const float s = std::pow(1.4f, static_cast<float>(be->health));
                        const engine::Vec3 ls = fx->transform().localScale();
                        fx->transform().setLocalScale({ls.x * s, ls.y * s, ls.z * s});
                        fx->transform().setParent(enemy);
                    }
                startSequence(Extensions::GrowObjectUpToSize(1, enemy));
            }
        }
    }

    calculateSpawnFrequency();
}

void GameManager::SpawnBoss() {
    gameState = 2;
    ++bossesSpawned;
    engine::World& w = world();
    engine::Random& random = w.random();

    // The first four boss levels meet the bosses in a fixed order; later ones are drawn by weight.
    auto weight = [this](size_t i) { return i < bossWeights.size() ? bossWeights[i] : 0.0f; };
    float r;
    switch (SkillPointTotal) {
        case 2:
            r = weight(0) + 1;
            break;
        case 5:
            r = 1;
            break;
        case 8:
            r = weight(0) + weight(1) + 1;
            break;
        case 11:
            r = weight(0) + weight(1) + weight(2) + 1;
            break;
        default:
            r = random.range(0.0f, bossWeightTotal);
            break;
    }

    const engine::TemplateRef* chosen = nullptr;
    for (size_t i = 0; i < bosses.size(); ++i) {
        r -= weight(i);
        if (r <= 0) {
            chosen = &bosses[i];
            break;
        }
    }

    if (chosen && !chosen->empty()) {
        if (engine::GameObject* boss = w.instantiate(*chosen)) {
            if (BasicEnemy* be = enemyOf(boss)) BossID = be->enemyType;
            if (UIManager* ui = UIManager::GetUIManager) ui->UpdateBossData(BossID);

            // Anywhere in the square around the figure, but not on a star. The redraw is bounded: a
            // field covered in stars must not hang the game, so after the last draw that one is used.
            const Player* player = Player::GetPlayer;
            const engine::Vec3 p = player ? player->transform().position() : engine::Vec3{};
            float x = 0, y = 0;
            for (int draw = 0; draw < maxBossPlacementDraws; ++draw) {
                x = random.range(p.x - spawnDistance, p.x + spawnDistance);
                y = random.range(p.y - spawnDistance, p.y + spawnDistance);
                if (!onStar(w, {x, y})) break;
            }
            boss->transform().setPosition(engine::Vec3{x, y, 0});
        }
    }

    RunFeedback::Signal(Cue::BossArrival);

    // Stars lock for the fight: locked look, no travel button.
    for (engine::GameObject* star : w.findAllWithTag("Star")) {
        if (auto* sr = star->getComponent<engine::SpriteRenderer>())
            sr->sprite = star->name().find("PioneerStarSmall") != std::string::npos ? SmallStarLockedSprite
                                                                                    : LargeStarLockedSprite;
        if (engine::GameObject* button = travelButtonOf(star)) button->setActive(false);
    }
}

void GameManager::SlayBoss() {
    gameState = 1;
    SkillPoint += 1;
    SkillPointTotal += 1;
    if (UIManager* ui = UIManager::GetUIManager) ui->UpdateSkillPoints(SkillPoint);
    score += midBossScore;
    // A fifth of the new level's cost.
    const float bonus = 0.2f * (GetExperienceGoal(true) - GetExperienceGoal(false));
    midBossScore = 0;
    IncrementScore(bonus);
    if (UIManager* ui = UIManager::GetUIManager) ui->ToggleBossUI(false, 0);

    Player* player = Player::GetPlayer;
    // Every slain boss leaves a small star, owned upgrade or not. Without a figure there is no star,
    // and the override must not linger for a later marked enemy.
    if (player && player->PioneerStarUpgrade) {
        PioneerStar::BossOverride = true;
        player->PioneerStarUpgrade->Execute(world());
    }

    const bool travel = player && player->HyperspaceUpgrade && player->HyperspaceUpgrade->Unlocked;
    for (engine::GameObject* star : world().findAllWithTag("Star")) {
        if (auto* sr = star->getComponent<engine::SpriteRenderer>())
            sr->sprite = star->name().find("PioneerStarSmall") != std::string::npos ? SmallStarSprite
                                                                                    : LargeStarSprite;
        if (engine::GameObject* button = travelButtonOf(star)) button->setActive(travel);
    }
}

}  // namespace dashlight
