/*
 * Moves the tutorial figure from tap to tap: a tap sets a target within reach, steering carries
 * the figure there, and JumpStop() judges the landing. Contact callbacks hurt the figure while it
 * stands and hurt enemies while it jumps. hitFlag carries a hit made on the way over to the
 * landing check, and healthLossTimer links damage to the reach and to the drawn range. Results go
 * to the tutorial manager, which may set the stage up again during the landing.
 */
#include "game/tutorial/player_tut.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/enemies/basic_enemy.h"
#include "game/enemies/bullet.h"
#include "game/enemies/dummy_enemy.h"
#include "game/player/dash_motion.h"
#include "game/player/player.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/ui_manager.h"

namespace dashlight {

void PlayerTut::onStart() {
    ResetEverything();
    if (engine::Camera* cam = engine::Camera::main(world()))
        defaultOrthSize = targetOrthSize = cam->orthographicSize;
    rb = gameObject().getComponent<engine::Rigidbody>();
}

// Touches come first, so a jump begun by a tap is already steered in the same frame. Timers and
// camera run before the early return because they must go on while the figure stands.
void PlayerTut::onUpdate() {
    if (Playable) HandleTouch();
    DecreaseInvulnerabilityTimer();
    MoveCameraTowardsTarget();
    if (!jumping) return;
    engine::Vec2 p = transform().position().xy();
    float speed = SpeedFromDistance(p, targetLocation);
    if (engine::Rigidbody* body = rb.get()) DashMotion::steer(*body, p, targetLocation, speed);
    if (DashMotion::arrived(p, targetLocation)) JumpStop();
}

float PlayerTut::GetJumpDistance() const {
    return DashMotion::reach(JumpDistance, healthLossTimer);
}

float PlayerTut::SpeedFromDistance(engine::Vec2 current, engine::Vec2 target) const {
    return DashMotion::speed(engine::Vec2::distance(current, target), GetJumpDistance(), chainCombo);
}

void PlayerTut::HandleTouch() {
    engine::Input& in = world().input();
    if (in.touchCount() == 0) return;
    int picked = in.lastBeganTouch();
    const engine::Touch& t = in.touch(picked);
    // Only a touch in its first phase counts, so a finger that stays down does not start another
    // jump after landing.
    if (t.phase != engine::TouchPhase::Began) return;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return;
    JumpStart(cam->screenToWorld(t.position, engine::UISystem::windowSizeOf(world())));
}

// During a jump a new position is ignored; only the clamp runs again, measured from where the
// figure is now.
void PlayerTut::JumpStart(engine::Vec2 pos) {
    if (!jumping) {
        jumping = true;
        // Allows one regained health point per jump; onContactEnd() uses it up.
        healthFlag = true;
        targetLocation = pos;
        keepCombo = false;
        hitFlag = false;
        chainCombo += 1;
    }
    clamp();
}

void PlayerTut::clamp() {
    engine::Vec2 here = transform().position().xy();
    float d = engine::Vec2::distance(here, targetLocation);
    float j = GetJumpDistance();
    // Pulls the target back along the line to the figure. With a reach of 4, a target at (6, 0)
    // seen from (0, 0) is 2 too far and becomes (4, 0).
    if (d > j) targetLocation = targetLocation + (here - targetLocation).normalized() * (d - j);
}

void PlayerTut::JumpStop() {
    engine::logDebug("JumpStop called.");
    jumping = false;
    // Arrival only needs to be near the target, so the figure is put exactly on it before the
    // overlap checks below use that point.
    transform().setPosition(engine::Vec3{targetLocation.x, targetLocation.y, 0});
    chainCombo = 0;
    if (engine::Rigidbody* body = rb.get()) {
        body->setVelocity({0, 0});
        body->clearStop();
    }

    // The tiny radius finds only an enemy right under the landing point, while the wider one also
    // accepts a landing beside the demonstrator.
    bool onDummy = false, nearDemonstrator = false;
    for (engine::Collider* c : world().physics().overlapCircle(targetLocation, 0.01f))
        if (auto* d = c->gameObject().getComponent<DummyEnemy>(); d && d->spawned) onDummy = true;
    for (engine::Collider* c : world().physics().overlapCircle(targetLocation, 0.4f))
        if (c->gameObject().getComponent<Player>()) nearDemonstrator = true;

    TutorialManager* tm = TutorialManager::GetTutorial;
    // Counted before any judging, so the stage's jump limit includes this jump.
    if (tm) tm->JumpCount += 1;
    // Landing on an enemy restarts the stage even if another was hit on the way. Hitting nothing
    // restarts it too, except near the demonstrator, where it costs one health instead. A hit with
    // a clear landing is left to JudgeLanding().
    if (!onDummy && !hitFlag && !nearDemonstrator) {
        if (tm) {
            tm->NoteMiss(TutorialMiss::HitNothing);
            tm->IncrementTutorial(false);
        }
    } else if (!onDummy && !hitFlag && nearDemonstrator) {
        LoseHealth(1);
    } else if (onDummy) {
        if (tm) {
            tm->NoteMiss(TutorialMiss::LandedOnEnemy);
            tm->IncrementTutorial(false);
        }
    }
    // After a restart above JumpCount is 0 again, so this returns early unless the stage's limit
    // is 0.
    if (tm) tm->JudgeLanding();
}

void PlayerTut::ResetEverything() {
    jumping = false;
    keepCombo = false;
    healthFlag = false;
    hitFlag = true;
    targetLocation = {0, 0};
    transform().setPosition(engine::Vec3{0, 0, 5});
    invulTimer = -0.01f;
    healthLossTimer = 0;
    NoHitCombo = 0;
    health = 4;
    ShowLight(3);
    SetRangeScale({1.6f, 1.6f, 1});
    chainCombo = 0;
}

void PlayerTut::DecreaseInvulnerabilityTimer() {
    float dt = float(world().time().deltaTime);
    if (healthLossTimer > 0) {
        healthLossTimer -= dt;
        // Gives 0.8 with a full second left and 1.6 at the end, so the range grows back as the
        // timer runs out. With a main camera, MoveCameraTowardsTarget() sets the scale again later
        // in the frame.
        float s = 1.6f / (healthLossTimer + 1);
        SetRangeScale({s, s, 1});
    }
    if (invulTimer > 0) invulTimer -= dt;
}

void PlayerTut::MoveCameraTowardsTarget() {
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return;
    engine::Vec2 screen = context().screen().size();
    // In portrait both sizes grow by the same factor, for example from 9 to 16, so the ratio k
    // below is unaffected.
    float portrait = screen.y > screen.x ? 16.0f / 9.0f : 1.0f;
    float t = targetOrthSize * portrait, b = defaultOrthSize * portrait;
    float z = cam->orthographicSize;
    // Covers a share of the remaining distance equal to the frame time: from 10 towards 16 in 0.02
    // s gives 10.12. The limit of 1 prevents overshooting after a very long frame.
    cam->orthographicSize = z + (t - z) * std::min(1.0f, float(world().time().deltaTime));
    float s = 1.6f / (1 + healthLossTimer), k = b != 0 ? t / b : 1;
    SetRangeScale({s * k, s * k, k});
}

void PlayerTut::LoseHealth(int h) {
    health -= h;
    if (h >= 1) {
        invulTimer = invulTime;
        healthLossTimer = 1;
    }
    // A combo of 12 drops to 4, while one of 9 is lost entirely.
    if (!keepCombo) NoHitCombo = NoHitCombo >= 10 ? NoHitCombo / 3 : 0;
    engine::logDebug("health = ");
    engine::logDebug(std::to_string(health));
    if (UIManager* hud = UIManager::GetUIManager) hud->UpdateHealth(health);
    // Light indices are one below the health: 4 health shows index 3.
    if (health > 0) ShowLight(health - 1);
}

void PlayerTut::onContactBegin(engine::Collider& other) {
    if (other.gameObject().getComponent<Bullet>() && !jumping && invulTimer <= 0) {
        world().destroy(&other.gameObject());
        LoseHealth(1);
    }
}

// Standing on an enemy costs 2 health, and again each time the invulnerability of one second has
// run out.
void PlayerTut::onContactStay(engine::Collider& other) {
    DummyEnemy* d = other.gameObject().getComponent<DummyEnemy>();
    if (!d || !d->spawned || jumping) return;
    d->onPlayer = true;
    if (invulTimer <= 0) LoseHealth(2);
}

void PlayerTut::onContactEnd(engine::Collider& other) {
    BasicEnemy* e = other.gameObject().getComponent<BasicEnemy>();
    if (!e || !e->spawned) return;
    // The hit is counted when contact ends during a jump. An enemy marked onPlayer is spared, so
    // jumping off it is no hit; the last line clears the mark so that the next pass counts.
    if (jumping && !e->onPlayer && e->health != 8) {
        engine::Ref<BasicEnemy> enemy = e;
        e->IncrementHealth(-1);
        engine::Vec3 p = other.gameObject().transform().position();
        bool killed = !enemy || enemy->health <= 0;
        const engine::TemplateRef& effect = killed ? e->DeathParticles : e->HitParticles;
        if (!effect.empty()) world().instantiate(effect, p, 0);
        hitFlag = true;
        NoHitCombo += 1;
        if (TutorialManager* tm = TutorialManager::GetTutorial) tm->HitCount += 1;
        // The limit of 3 keeps health from rising above 4, and the flag gives back only one point
        // however many enemies the jump hits.
        if (health <= 3 && healthFlag) {
            healthFlag = false;
            health += 1;
            if (UIManager* hud = UIManager::GetUIManager) hud->UpdateHealth(health);
            ShowLight(health - 1);
        }
    }
    if (e->spawned && jumping) e->onPlayer = false;
}

void PlayerTut::ShowLight(int index) {
    engine::SpriteRenderer* r = LightSpriteRenderer.get();
    if (!r) return;
    // An index outside the list shows no sprite at all.
    if (index < 0 || index >= int(LightSprites.size()))
        r->sprite = {};
    else
        r->sprite = LightSprites[size_t(index)];
}

void PlayerTut::SetRangeScale(engine::Vec3 s) {
    if (engine::GameObject* range = transform().find("Range")) range->transform().setLocalScale(s);
}

}  // namespace dashlight
