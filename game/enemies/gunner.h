#pragma once
// The gunner boss: a ring of minions orbits it while it keeps the figure at shooting distance. Inside
// its range it fires the chambered minion nearest to the figure, one every ShotCooldown seconds; once
// none is chambered it reloads, buying a new minion for every empty slot with three of its own hit
// points (never below five), and takes ReloadCooldown seconds before it acts again.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/enemies/enemy_kind.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class BasicEnemy;

class Gunner : public EnemyKind {
  public:
    float ShotRange = 6;
    float KiteDistance = 2;
    float Speed = 2;
    float ShotCooldown = 0.2f;
    float ShotForce = 10;
    float ReloadCooldown = 10;
    float AngularSpeed = 60;
    float OrbitDistance = 1;
    float OrbitSpeed = 1;
    engine::TemplateRef MinionPrefab;
    int MinionCount = 6;

    // A minion costs this much of the gunner's health; below minionFloor it buys none.
    static constexpr int minionCost = 3;
    static constexpr int minionFloor = 5;

    void ReloadMinions();
    void ShootMinion();

    // Where slot i orbits now: straight up from the gunner at OrbitDistance, turned counter-clockwise
    // by the orbit angle plus the slot's share of the circle.
    engine::Vec2 OrbitSpot(int i) const;

    // State, for the HUD, the tools and the tests.
    float cooldown() const { return _s; }
    float orbitAngle() const { return _a; }
    int slots() const { return static_cast<int>(minions.size()); }
    engine::GameObject* minion(int i) const;
    bool inChamber(int i) const;

    void onStart() override;
    void onUpdate() override;

    static void fields(engine::Fields<Gunner>& f) {
        f("ShotRange", &Gunner::ShotRange)("KiteDistance", &Gunner::KiteDistance)("Speed", &Gunner::Speed);
        f("ShotCooldown", &Gunner::ShotCooldown)("ShotForce", &Gunner::ShotForce);
        f("ReloadCooldown", &Gunner::ReloadCooldown)("AngularSpeed", &Gunner::AngularSpeed);
        f("OrbitDistance", &Gunner::OrbitDistance)("OrbitSpeed", &Gunner::OrbitSpeed);
        f("MinionPrefab", &Gunner::MinionPrefab)("MinionCount", &Gunner::MinionCount);
    }

  private:
    bool minionAlive(int i) const { return minion(i) != nullptr; }
    BasicEnemy* enemy() const;

    float _s = 0;
    float _a = 0;
    std::vector<engine::Ref<engine::GameObject>> minions;
    std::vector<bool> minionInChamber;
};

}  // namespace dashlight
