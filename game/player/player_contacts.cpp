// How the figure deals damage and takes it: the dash hit, the no-hit combo, bullets, standing inside
// enemies, the judgement of a landing, health regain and the damage flicker.
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/bullet.h"
#include "game/flow/game_manager.h"
#include "game/flow/observer.h"
#include "game/player/player.h"

#include "engine/audio/audio_device.h"
#include "game/services/game_services.h"
#include "game/ui/run_feedback.h"
#include "game/ui/ui_manager.h"

namespace dashlight {

namespace {

bool bossFight() {
    return GameManager::GetGameManager && GameManager::GetGameManager->gameState == 2;
}

// Unlocked again at every hit above a threshold; each step only once the one before it passed.
void comboAchievements(engine::Context& context, int combo) {
    if (!Social::CanReport(context)) return;
    if (combo > 10) {
        Social::UnlockAchievement(context, "achievement_on_fire1");
        if (combo > 30) {
            Social::UnlockAchievement(context, "achievement_on_fire2");
            if (combo > 50) {
                Social::UnlockAchievement(context, "achievement_10");
                if (combo > 100) {
                    Social::UnlockAchievement(context, "achievement_11");
                    if (combo > 200) Social::UnlockAchievement(context, "achievement_12");
                }
            }
        }
    }
}

}  // namespace

void Player::ShowLight(int index) {
    engine::SpriteRenderer* glow = LightSpriteRenderer.get();
    if (!glow) return;
    if (index < 0 || index >= static_cast<int>(LightSprites.size()))
        glow->sprite = {};
    else
        glow->sprite = LightSprites[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Contacts

void Player::onContactBegin(engine::Collider& other) {
    // A bullet passes through a dashing or invulnerable figure untouched.
    if (!other.gameObject().getComponent<Bullet>() || jumping || invulTimer > 0) return;
    world().destroy(&other.gameObject());
    LoseHealth(1);
}

void Player::onContactStay(engine::Collider& other) {
    BasicEnemy* enemy = other.gameObject().getComponent<BasicEnemy>();
    if (!enemy || !enemy->spawned || jumping) return;
    enemy->onPlayer = true;
    if (invulTimer <= 0) LoseHealth(2);
}

void Player::onContactEnd(engine::Collider& other) {
    engine::GameObject& enemyObject = other.gameObject();
    // An enemy that vanished under the figure (killed by something else, gone with the leash) ends
    // its contact too, but the dash did not leave it: no hit, no combo.
    if (enemyObject.destroyed() || !enemyObject.activeInHierarchy()) return;
    BasicEnemy* enemy = enemyObject.getComponent<BasicEnemy>();
    if (!enemy || !enemy->spawned) return;

    // Big enemies shrug off the dash until the range upgrade lets it through; bosses never do.
    bool hittable = enemy->health != BasicEnemy::bigEnemyHealth || TitanSlayerFlag || enemy->IsBoss;
    if (jumping && !enemy->onPlayer && hittable) {
        enemy->IncrementHealth(-1);
        engine::Vec3 p = enemyObject.transform().position();
        engine::Vec2 velocity = rb ? rb->velocity() : engine::Vec2{};
        engine::Vec2 forward = velocity.sqrLength() > 0 ? velocity.normalized() : dashDirection_;

        if (enemy->health <= 0 && !enemy->DeathParticles.empty()) {
            if (engine::GameObject* burst = world().instantiate(enemy->DeathParticles, p, 0))
                burst->transform().setUp(forward);
        }
        if (!enemy->HitParticles.empty()) {
            if (engine::GameObject* sparks = world().instantiate(enemy->HitParticles, p, 0)) {
                // The sparks travel with the figure.
                sparks->transform().setPosition(transform().position());
                sparks->transform().setParent(&gameObject());
            }
        }

        const int tierBefore = UIManager::ComboTier(NoHitCombo);
        NoHitCombo += 1;
        ++hitsDealt;
        if (Playable) ++hitsTotal;
        comboAchievements(context(), NoHitCombo);
        if (Playable && GameManager::GetGameManager) {
            float gain =
                1.0f + 50.0f * std::log(1.0f + 0.004f * static_cast<float>(NoHitCombo)) / std::log(2.71f);
            GameManager::GetGameManager->IncrementScore(gain);
            RunFeedback::Signal(Cue::Hit, p.xy(), gain);
            if (UIManager::ComboTier(NoHitCombo) > tierBefore) RunFeedback::Signal(Cue::ComboTier);
        }
        hitFlag = true;
        // The first hit of a jump gives back one health; a chain-dash re-target does not re-arm it.
        if (health <= 3 && healthFlag) {
            health += 1;
            healthFlag = false;
            if (Playable && UIManager::GetUIManager) UIManager::GetUIManager->UpdateHealth(health);
            ShowLight(health - 1);
        }
    }
    // An enemy the figure stood in is spared by the dash that leaves it, and fair game afterwards.
    if (enemy->spawned && jumping) enemy->onPlayer = false;
}

// ---------------------------------------------------------------------------------------------
// Damage

void Player::LoseHealth(int h) {
    if (h > 0 && Playable) {
        context().audio().play("damage", "Effects", 0.9f);
        RunFeedback::Signal(Cue::Damage);
    }
    health -= h;
    if (h >= 1) invulTimer = invulTime;
    if (!keepCombo) NoHitCombo = NoHitCombo >= 10 ? NoHitCombo / 3 : 0;
    if (Playable) {
        if (UIManager* hud = UIManager::GetUIManager) {
            hud->UpdateCombo(NoHitCombo);
            hud->UpdateHealth(health);
        }
    }
    if (health <= 0) {
        engine::logInfo("Game over notification sent.");
        if (Playable && Observer::GetObserver) Observer::GetObserver->Notify(Notifications::GameOver);
        return;
    }
    startSequence(LightFadeOnDamage());
    if (Playable && Observer::GetObserver) Observer::GetObserver->Notify(Notifications::TakeDamage);
}

engine::Sequence Player::LightFadeOnDamage() {
    int counter = 1;
    const double stepTime = FadebackRecoveryTime;
    while (counter >= 0) {
        // The health of this moment: a later hit shows in the next step.
        ShowLight(health - counter - 1);
        --counter;
        co_await engine::waitSeconds(stepTime);
    }
    co_await engine::nextFrame();
}

// ---------------------------------------------------------------------------------------------
// Landing

void Player::EvaluateLanding() {
    engine::Vec2 at = transform().position().xy();
    for (engine::Collider* c : world().physics().overlapCircle(at, 0.01f)) {
        engine::GameObject& o = c->gameObject();
        if (&o == &gameObject()) continue;
        if (o.compareTag("Star") && !bossFight()) {
            if (health <= 3) {
                health += 1;
                if (Playable && UIManager::GetUIManager) UIManager::GetUIManager->UpdateHealth(health);
                ShowLight(health - 1);
            }
            return;
        }
        if (BasicEnemy* enemy = o.getComponent<BasicEnemy>(); enemy && enemy->spawned) {
            LoseHealth(2);
            return;
        }
    }
    // A dash that hit nothing costs one.
    if (!hitFlag) LoseHealth(1);
}

}  // namespace dashlight
