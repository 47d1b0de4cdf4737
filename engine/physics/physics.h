#pragma once
// The Box2D bridge. A world without gravity; every game collider is a trigger (sensor). Contacts are
// buffered during a step and delivered after it, to both objects: begin, stay (every step while
// touching) and end. Queries return colliders in a stable order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;
class Collider;
class Rigidbody;

// Named collision layers (0..31). Layer 0 is "Default".
class Layers {
public:
    static int index(std::string_view name);  // -1 when unknown
    static int add(std::string_view name);    // returns the index (existing or new)
    static const std::string& name(int index);
    static uint32_t mask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
};

struct CastHit {
    Collider* collider = nullptr;
    float distance = 0;  // along the cast, from the start
    Vec2 point;          // centre of the cast circle at first touch
};

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    // One fixed step: transforms moved by game code are pushed to the bodies, the world steps,
    // bodies write their positions back, then the step's contacts are delivered.
    void step(float dt);

    // Colliders whose circle overlaps the given circle (radius <= 0: the point itself), in creation
    // order. Only enabled colliders on active objects; layerMask filters by object layer.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius, uint32_t layerMask = Layers::kAll) const;
    Collider* overlapPoint(Vec2 p, uint32_t layerMask = Layers::kAll) const;
    // A circle of the given radius swept from origin along direction for distance: every collider it
    // touches, nearest first (ties in creation order).
    std::vector<CastHit> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    uint32_t layerMask = Layers::kAll) const;

    // Which layers generate contacts with which (all pairs by default).
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // Internal: colliders and bodies register themselves.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
