#pragma once
// What every enemy has: hit points, the spawn-in phase, sprite and collider size following the hit
// points, homing toward the figure, the absorption by which big enemies draw the standing figure in,
// removal when the figure has moved far away or when the enemy touches a star, and everything that
// follows a hit, a heal or a kill. Every change of hit points goes through IncrementHealth.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
struct Transform;
}  // namespace engine

namespace dashlight {

class EnemyKind;

class BasicEnemy : public engine::Component {
  public:
    int health = 1;
    int maxHealth = 1;
    float AbsorbForce = 3;
    int enemyType = 0;
    std::vector<engine::SpriteRef> enemySprites;
    bool spawned = false;
    float dragMultipler = 1;
    bool despawnsOnPlayerLeave = true;
    bool onPlayer = false;
    engine::TemplateRef DeathParticles, HitParticles, SpawnParticles;
    bool PioneerMarked = false;
    engine::Ref<engine::GameObject> PioneerMark;
    bool IsBoss = false;
    bool IsMove = true;
    float idleSpeed = 1;
    float moveBorder = 20;

    // The leash: enemies outside this half-side around the figure go.
    static constexpr float leashHalfSide = 16;
    static constexpr int bigEnemyHealth = 8;

    void Initialize();
    void IncrementHealth(int h);
    void SpawnSelf();

    // The kind component beside this one, if any.
    EnemyKind* kind() const;

    void onCreate() override;
    void onUpdate() override;

    static void fields(engine::Fields<BasicEnemy>& f);

    // Kills and boss kills since launch, for the run summary and the tools.
    static inline int killsTotal = 0;
    static inline int bossesSlainTotal = 0;

  private:
    void die();
    void showSprite();
    void resizeCollider(float factor);
    float spawnTimer_ = 1;
    bool dead_ = false;
    engine::Ref<engine::GameObject> target_;
};

}  // namespace dashlight
