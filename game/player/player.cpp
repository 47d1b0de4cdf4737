/*
 * Runs the figure from frame to frame: a new touch outside the buttons becomes a jump target, each
 * update steers toward it, and arrival ends the jump and has the landing judged. The jumping flag
 * ties these steps together, since JumpStart sets it, onUpdate moves nothing without it and
 * JumpStop clears it. The hub is told of starts and ends along the way, and its listeners may
 * change the jump or remove the hub, so both are checked again after a notification.
 */
#include "game/player/player.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/flow/observer.h"
#include "game/player/dash_motion.h"
#include "game/ui/ui_manager.h"
#include "game/upgrades/chain_dash.h"
#include "game/upgrades/fast_travel.h"
#include "game/upgrades/pioneer_star.h"

namespace dashlight {

// Claimed in onCreate and released in onDestroy, so it is null while no playable figure exists.
Player* Player::GetPlayer = nullptr;

void Player::fields(engine::Fields<Player>& f) {
    f("Playable", &Player::Playable)("grs", &Player::grs)("rb", &Player::rb);
    f("jumping", &Player::jumping)("targetLocation", &Player::targetLocation);
    f("defaultOrthSize", &Player::defaultOrthSize)("camLockonDistance", &Player::camLockonDistance);
    f("targetOrthSize", &Player::targetOrthSize)("bossOrthSize", &Player::bossOrthSize);
    f("NoHitCombo", &Player::NoHitCombo)("chainCombo", &Player::chainCombo);
    f("hitFlag", &Player::hitFlag)("healthFlag", &Player::healthFlag)("keepCombo", &Player::keepCombo);
    f("TitanSlayerFlag", &Player::TitanSlayerFlag)("invulTimer", &Player::invulTimer);
    f("healthLossTimer", &Player::healthLossTimer)("TelefragTimer", &Player::TelefragTimer);
    f("TelefragProtectionTime", &Player::TelefragProtectionTime)("health", &Player::health);
    f("ChainDashUpgrade", &Player::ChainDashUpgrade)("PioneerStarUpgrade", &Player::PioneerStarUpgrade);
    f("HyperspaceUpgrade", &Player::HyperspaceUpgrade)("JumpDistanceBonus", &Player::JumpDistanceBonus);
    f("LightSprites", &Player::LightSprites)("LightSpriteRenderer", &Player::LightSpriteRenderer);
    f("FadebackRecoveryTime", &Player::FadebackRecoveryTime)("SealImages", &Player::SealImages);
}

// ---------------------------------------------------------------------------------------------
// Life

void Player::onCreate() {
    if (Playable) {
        if (!GetPlayer) GetPlayer = this;
        // A second playable figure in the scene goes; the first one stays the player.
        if (GetPlayer != this) world().destroy(&gameObject());
        // The scene's own zoom becomes the base for the range and boss zooms, so it is read before
        // anything eases the camera.
        if (engine::Camera* cam = engine::Camera::main(world())) {
            defaultOrthSize = cam->orthographicSize;
            targetOrthSize = cam->orthographicSize;
        }
    }
    // The game manager wakes the figure when a run starts.
    gameObject().setActive(false);
    rb = gameObject().getComponent<engine::Rigidbody>();
}

void Player::onDestroy() {
    // A surplus figure on its way out must not clear the pointer to the one that stays.
    if (GetPlayer == this) GetPlayer = nullptr;
}

// Touches come first so that a tap moves the figure in the same frame. The timers run before the
// speed is worked out, because the reach depends on healthLossTimer, and SetCameraDistance sets
// the goals that MoveCameraTowardsTarget then reads.
void Player::onUpdate() {
    if (Playable) HandleTouch();
    DecreaseInvulnerabilityTimer();
    if (Playable) {
        SetCameraDistance();
        MoveCameraTowardsTarget();
    }
    if (!jumping) return;

    engine::Vec2 p = transform().position().xy();
    float speed = SpeedFromDistance(p, targetLocation);
    engine::Vec2 velocity = (targetLocation - p).normalized() * speed;
    if (velocity.sqrLength() > 0) dashDirection_ = velocity.normalized();
    // Measured before this frame's move, so a figure without a body that reaches the target below
    // lands one update later.
    bool arrived = DashMotion::arrived(p, targetLocation);
    if (engine::Rigidbody* body = rb.get()) {
        DashMotion::steer(*body, p, targetLocation, speed);
    } else if (!arrived) {
        // A figure without a body still gets there.
        transform().setPosition(engine::Vec2::moveTowards(p, targetLocation, speed * world().time().dt()));
    }
    if (arrived) JumpStop();
}

// ---------------------------------------------------------------------------------------------
// Jump range and speed

float Player::GetJumpDistance() const {
    return DashMotion::reach(JumpDistance + JumpDistanceBonus, healthLossTimer);
}

float Player::SpeedFromDistance(engine::Vec2 current, engine::Vec2 target) const {
    // A jump from rest has chainCombo 1 and a speed factor of 25; two chain dashes later the
    // factor is 27.
    return DashMotion::speed(engine::Vec2::distance(current, target), GetJumpDistance(), chainCombo);
}

// ---------------------------------------------------------------------------------------------
// Input

void Player::HandleTouch() {
    engine::Input& in = world().input();
    if (FastTravel::MapToggled || in.touchCount() == 0) return;

    int picked = in.lastBeganTouch();
    const engine::Touch& touch = in.touch(picked);

    // A tap on a button belongs to the button. Texts, images and panels let it through.
    engine::Vec2 window = engine::UISystem::windowSizeOf(world());
    for (const engine::Ref<engine::Canvas>& ref : grs) {
        engine::Canvas* canvas = ref.get();
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        std::vector<engine::Graphic*> hits;
        canvas->raycast(touch.position, window, hits);
        for (engine::Graphic* g : hits)
            if (g->gameObject().getComponent<engine::Button>()) return;
    }

    // A finger held down or dragged starts nothing, so it does not keep redirecting the dash.
    if (touch.phase != engine::TouchPhase::Began) return;
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam) return;
    JumpStart(cam->screenToWorld(touch.position, window));
}

// ---------------------------------------------------------------------------------------------
// Jump start, stop and reset

void Player::JumpStart(engine::Vec2 pos) {
    // Only a figure at rest, or a dash that has hit with the upgrade unlocked, takes the new
    // point. Otherwise the old target stays, and the clamp at the end still runs from the present
    // position.
    Observer* hub = Playable ? Observer::GetObserver : nullptr;
    if (!jumping) {
        targetLocation = pos;
        keepCombo = false;
        jumping = true;
        farJump_ = FastTravel::MapToggled;
        ++jumpsStarted;
        if (Playable) ++jumpsTotal;
        if (hub) hub->Notify(Notifications::JumpStart);
        // If this is still false at landing, EvaluateLanding can charge one health for the miss.
        hitFlag = false;
        healthFlag = true;
        // A listener may have called the jump off (the push): a standing figure has no chain.
        chainCombo = jumping ? chainCombo + 1 : 0;
    } else if (hitFlag && ChainDashUpgrade && ChainDashUpgrade->Unlocked) {
        // A chain dash: the dash that has hit something turns toward the new point mid-flight.
        if (hub) hub->Notify(Notifications::JumpEnd);
        targetLocation = pos;
        farJump_ = FastTravel::MapToggled;
        ++jumpsStarted;
        if (Playable) ++jumpsTotal;
        // Looked up again because the JumpEnd listeners may have removed the hub.
        if (Playable && Observer::GetObserver) Observer::GetObserver->Notify(Notifications::JumpStart);
        // The redirected dash needs a fresh hit before it can turn once more.
        hitFlag = false;
        chainCombo = chainCombo + 1;
    }

    engine::Vec2 here = transform().position().xy();
    float d = engine::Vec2::distance(here, targetLocation);
    // With a reach of 4.21, a tap 8.42 away is scaled by 0.5 and becomes a target halfway along
    // the same line.
    float j = GetJumpDistance();
    // The star map sends the figure to a star anywhere on it, and a tap on the way does not cut
    // that trip short.
    if (d > j && !FastTravel::MapToggled && !farJump_) targetLocation = here + (targetLocation - here) * (j / d);
}

void Player::JumpStop() {
    jumping = false;
    farJump_ = false;
    // Closes the last gap, under 0.02 when onUpdate calls this, and brings z back from the 5 that
    // ResetEverything sets.
    transform().setPosition(engine::Vec3(targetLocation.x, targetLocation.y, 0));
    chainCombo = 0;
    TelefragTimer = TelefragProtectionTime;

    int counterBefore = 0;
    if (Playable) {
        if (Observer* hub = Observer::GetObserver) {
            // Kept from before the notification, since the check near the end needs the old count
            // and the listeners may change it.
            counterBefore = hub->JumpCounter;
            hub->Notify(Notifications::JumpEnd);
            // The hub may be gone after its listeners ran.
            if (Observer* after = Observer::GetObserver) {
                // A count of 7 gives 2, so the first two seals are switched on and the other two
                // off.
                int shown = after->JumpCounter % 5;
                for (size_t i = 0; i < 4 && i < SealImages.size(); ++i)
                    if (engine::GameObject* seal = SealImages[i].get())
                        seal->setActive(shown >= static_cast<int>(i) + 1);
            }
        }
    }

    // On arrival, steer has just given the body a new velocity, which would carry the figure off
    // the target if it stayed.
    if (engine::Rigidbody* body = rb.get()) {
        body->setVelocity({0, 0});
        body->clearStop();
    }
    // The fifth jump fires the blast; it lands without being judged.
    if (counterBefore == 4) return;
    // This has to follow the snap to the target, because the landing test looks only 0.01 around
    // the figure.
    EvaluateLanding();
}

void Player::ResetEverything() {
    jumping = false;
    farJump_ = false;
    keepCombo = false;
    healthFlag = false;
    // Starts as true so that a landing judged without a jump before it is not charged as a miss.
    hitFlag = true;
    targetLocation = {0, 0};
    if (Playable) transform().setPosition(engine::Vec3(0, 0, 5));
    NoHitCombo = 0;
    invulTimer = -0.01f;
    healthLossTimer = 0;
    TelefragTimer = TelefragProtectionTime;
    health = maxHealth;
    // The index is one below the health, so full health of 4 shows image 3.
    ShowLight(3);
    if (Playable) {
        if (UIManager* hud = UIManager::GetUIManager) {
            hud->UpdateMainCombo(0);
            hud->UpdateHealth(health);
        }
    }
    // The indicator's full size, the same as the timer formula gives at a healthLossTimer of 0.
    SetRangeScale({1.6f, 1.6f, 1});
    chainCombo = 0;
    if (Playable)
        if (Observer* hub = Observer::GetObserver) hub->JumpCounter = 0;
}

// ---------------------------------------------------------------------------------------------
// Timers

void Player::DecreaseInvulnerabilityTimer() {
    float dt = world().time().dt();
    if (healthLossTimer > 0) {
        healthLossTimer -= dt;
        // At a timer of 1 the scale is 0.8, half of full size, just as the reach is halved. For a
        // playable figure, MoveCameraTowardsTarget sets the scale again later in the same update.
        float s = 1.6f / (healthLossTimer + 1);
        SetRangeScale({s, s, 1});
    }
    // This one may end slightly below zero, which contacts treat as run out, while TelefragTimer
    // is held at 0.
    if (invulTimer > 0) invulTimer -= dt;
    if (TelefragTimer > 0) TelefragTimer = std::max(0.0f, TelefragTimer - dt);
}

void Player::SetRangeScale(engine::Vec3 s) {
    if (engine::GameObject* range = transform().find("Range")) range->transform().setLocalScale(s);
}

}  // namespace dashlight
