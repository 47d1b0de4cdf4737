#pragma once
// The figure the user steers in the guided tutorial: the jump and contact rules of the game figure in
// a reduced form that reports to the tutorial manager instead of the game. No notifications, no
// score, no achievements; damage shortens the jump range for a second.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "game/player/dash_motion.h"

namespace dashlight {

class PlayerTut : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    bool jumping = false;
    engine::Vec2 targetLocation{0, 0};
    static constexpr float initialSpeed = DashMotion::initialSpeed;
    static constexpr float deltaSpeed = DashMotion::deltaSpeed;
    static constexpr float minimumSpeed = DashMotion::minimumSpeed;
    float defaultOrthSize = 640;
    float targetOrthSize = 0;
    int NoHitCombo = 0;
    int chainCombo = 0;
    bool hitFlag = false;
    bool healthFlag = false;
    bool keepCombo = false;
    static constexpr float invulTime = 1;
    float invulTimer = 0;
    float healthLossTimer = 0;
    static constexpr int maxHealth = 4;
    int health = 4;
    static constexpr float JumpDistance = 4.21f;
    std::vector<engine::SpriteRef> LightSprites;
    engine::Ref<engine::SpriteRenderer> LightSpriteRenderer;
    bool Playable = true;

    float GetJumpDistance() const;
    float SpeedFromDistance(engine::Vec2 current, engine::Vec2 target) const;
    void HandleTouch();
    void JumpStart(engine::Vec2 pos);
    void JumpStop();
    void ResetEverything();
    void DecreaseInvulnerabilityTimer();
    void MoveCameraTowardsTarget();
    void LoseHealth(int h);

    void onStart() override;
    void onUpdate() override;
    void onContactBegin(engine::Collider& other) override;
    void onContactStay(engine::Collider& other) override;
    void onContactEnd(engine::Collider& other) override;

    static void fields(engine::Fields<PlayerTut>& f) {
        f("LightSprites", &PlayerTut::LightSprites)("LightSpriteRenderer", &PlayerTut::LightSpriteRenderer);
        f("Playable", &PlayerTut::Playable);
    }

private:
    void ShowLight(int index);
    void SetRangeScale(engine::Vec3 s);
    void clamp();
};

}  // namespace dashlight
