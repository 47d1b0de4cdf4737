#pragma once
// The chain boss: a line of segments that snakes after the figure. Each segment is a whole enemy
// (its own BasicEnemy, body and collider) and carries one Clutcher that links it to its neighbours.
// The segment with nothing ahead of it is the head: it steers toward the figure and drives the
// chain; every other segment keeps its spacing behind the one ahead. The whole chain grows faster
// and more agile as it loses hit points. A dead segment's neighbours close the gap; the fight ends
// with the last segment.
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "game/enemies/enemy_kind.h"

namespace engine {
class GameObject;
}

namespace dashlight {

class Clutcher : public EnemyKind {
  public:
    float FollowSpeedMin = 3;      // head speed at full total health, units per second
    float FollowSpeedMax = 15;     // head speed with no health left
    float CatchUpSpeed = 30;       // top speed of a body segment moving to its place
    float AngularFollowMin = 180;  // head turn rate at full total health, degrees per second
    float AngularFollowMax = 900;  // head turn rate with no health left
    float BodyRadius = 0.5f;       // half the spacing this segment keeps to its neighbour
    engine::Ref<Clutcher> Ahead;   // toward the head; empty for the head
    engine::Ref<Clutcher> Behind;  // toward the tail; empty for the tail
    // Shown while this segment leads the chain (the maw); optional.
    engine::Ref<engine::GameObject> HeadMark;

    // A whole chain at full strength: the reference for the speed rule and for the boss bar.
    static inline float _maxHealth = 49;
    // A body segment this close to its place counts as on it.
    static constexpr float placeTolerance = 1e-4f;

    // Unlinks this segment and joins its neighbours.
    void ConnectParts();
    void CalculateSpeed();
    void HeadBehaviour();
    void BodyBehaviour();

    bool isHead() const { return !Ahead; }
    bool stunned() const { return _stunned; }
    float headSpeed() const { return _v; }
    float turnRate() const { return _a; }
    // The segment's facing: its negative up axis.
    engine::Vec2 facing() const;

    void onUpdate() override;
    // Switching the segment off ends its stun sequence early; it must not stay stunned for good.
    void onDisable() override { _stunned = false; }

    // EnemyKind
    void OnEnemyKilled() override { ConnectParts(); }
    void OnEnemyRemoved() override;
    bool IsChainSegment() const override { return true; }
    bool StunForDuration(float seconds) override;

    static void fields(engine::Fields<Clutcher>& f);

  private:
    engine::Sequence stun(float seconds);
    void showHeadMark();

    float _a = 0;
    float _v = 0;
    bool _stunned = false;
};

}  // namespace dashlight
