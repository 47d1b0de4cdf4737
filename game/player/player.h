#pragma once
// The glowing figure. It never walks: every move is a dash to a tapped point within the jump range.
// The same component drives the tutorial's scripted demonstrator (Playable false), which skips every
// step that reads touches, moves the camera, notifies the hub or touches the HUD.
//
// The work is split over three files: player.cpp (input, jump start, motion, jump stop, reset,
// timers), player_contacts.cpp (hits, combos, damage, landing, flicker) and player_camera.cpp (the
// camera zoom goals).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "game/player/dash_motion.h"

namespace engine {
class Canvas;
class Collider;
class GameObject;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

namespace dashlight {

class ChainDash;
class PioneerStar;
class FastTravel;

class Player : public engine::Component {
public:
    static Player* GetPlayer;

    bool Playable = true;
    // One hit tester per on-screen canvas: a tap over a button of any of them starts no jump.
    std::vector<engine::Ref<engine::Canvas>> grs;
    engine::Ref<engine::Rigidbody> rb;
    bool jumping = false;
    engine::Vec2 targetLocation{0, 0};
    static constexpr float initialSpeed = DashMotion::initialSpeed;
    static constexpr float deltaSpeed = DashMotion::deltaSpeed;
    static constexpr float minimumSpeed = DashMotion::minimumSpeed;
    float defaultOrthSize = 640;
    float camLockonDistance = 8;
    float targetOrthSize = 0;
    float bossOrthSize = 0;
    int NoHitCombo = 0;
    int chainCombo = 0;
    bool hitFlag = false;
    bool healthFlag = false;
    bool keepCombo = false;
    bool TitanSlayerFlag = false;
    static constexpr float invulTime = 1;
    float invulTimer = 0;
    float healthLossTimer = 0;
    float TelefragTimer = 0;
    float TelefragProtectionTime = 12;
    static constexpr int maxHealth = 4;
    int health = 0;
    engine::AssetRef<ChainDash> ChainDashUpgrade;
    engine::AssetRef<PioneerStar> PioneerStarUpgrade;
    engine::AssetRef<FastTravel> HyperspaceUpgrade;
    static constexpr float JumpDistance = 4.21f;
    float JumpDistanceBonus = 0;
    std::vector<engine::SpriteRef> LightSprites;
    engine::Ref<engine::SpriteRenderer> LightSpriteRenderer;
    float FadebackRecoveryTime = 0.1f;
    std::vector<engine::Ref<engine::GameObject>> SealImages;

    // Closer than this to the target, a dash has arrived.
    static constexpr float arrivalDistance = DashMotion::arrivalDistance;

    // ---- jump and input
    float GetJumpDistance() const;
    float SpeedFromDistance(engine::Vec2 current, engine::Vec2 target) const;
    void HandleTouch();
    void JumpStart(engine::Vec2 pos);
    void JumpStop();
    void ResetEverything();
    void DecreaseInvulnerabilityTimer();

    // ---- contacts, combos and health
    void LoseHealth(int h);
    engine::Sequence LightFadeOnDamage();
    void onContactBegin(engine::Collider& other) override;
    void onContactStay(engine::Collider& other) override;
    void onContactEnd(engine::Collider& other) override;

    // ---- camera
    void SetCameraDistance();
    void MoveCameraTowardsTarget();

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    static void fields(engine::Fields<Player>& f);

    // Counters for the run summary and the tools: jumps started, enemy hits dealt.
    int jumpsStarted = 0;
    int hitsDealt = 0;
    // The same for every playable figure since launch, across runs.
    static inline long jumpsTotal = 0, hitsTotal = 0;

private:
    void EvaluateLanding();
    void ShowLight(int index);  // index into LightSprites; below 0 shows no image
    void SetRangeScale(engine::Vec3 s);
    float baseOrthSize() const;
    // The direction of the current dash, kept for effects when the body has stopped on its last hop.
    engine::Vec2 dashDirection_{0, 1};
    // The current dash was sent from the star map: it is not clamped to the jump range.
    bool farJump_ = false;
};

}  // namespace dashlight
