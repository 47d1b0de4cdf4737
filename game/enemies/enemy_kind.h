#pragma once
// The behaviour of one enemy kind sits in a component beside BasicEnemy on the same scene object.
// BasicEnemy calls these hooks on it at the moments each one names; a kind overrides the ones it
// needs.
#include "engine/core/component.h"

namespace dashlight {

class EnemyKind : public engine::Component {
public:
    // The enemy was hurt and is still alive.
    virtual void OnEnemyHurt() {}
    // After every change of hit points (also a healing one), with the new value.
    virtual void AreaControl(int /*health*/) {}
    // Dying, before the boss check: a chain closes its gap here.
    virtual void OnEnemyKilled() {}
    // Dying, after the boss check, just before the enemy is removed: loose parts go here.
    virtual void OnEnemyRemoved() {}
    // A segment of a chain boss: the boss fight ends only with the last segment.
    virtual bool IsChainSegment() const { return false; }
    // A push that stuns instead of shoving: the chain boss takes it and returns true (it then starts
    // its own stun sequence of that many seconds); every other kind returns false and is shoved.
    virtual bool StunForDuration(float /*seconds*/) { return false; }
};

}  // namespace dashlight
