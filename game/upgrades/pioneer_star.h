#pragma once
// Pioneer star: marked enemies leave a small star where they die.
#include "engine/core/fields.h"
#include "engine/core/world.h"
#include "game/upgrades/base_upgrade.h"

namespace dashlight {

class BasicEnemy;

class PioneerStar : public BaseUpgrade {
public:
    float GrowthTime = 1.5f;
    engine::TemplateRef PioneerStarPrefab;
    static constexpr int PioneerRate = 10;
    static inline bool BossOverride = false;
    static inline const bool BossOverrideResets_ = engine::World::restoreWhenEnding(BossOverride);
    // Whether an enemy that has just grown strong carries the pioneer mark.
    static bool EnemyMarkAttempt(engine::World& world);
    // A small star where the figure stands, when its territory is free. Runs when owned, or once
    // while the boss override is set (which it clears).
    void Execute(engine::World& world) override;
    // Execute for a marked enemy; nothing for any other.
    void EnemyControl(const BasicEnemy& e);
    static void fields(engine::Fields<PioneerStar>& f) {
        baseFields(f);
        f("GrowthTime", &PioneerStar::GrowthTime)("PioneerStarPrefab", &PioneerStar::PioneerStarPrefab);
    }
};

}  // namespace dashlight
