#pragma once
// Inside the Box2D bridge; only engine/physics includes this.
//
// Every object with an enabled Collider or Rigidbody has one Box2D body, dynamic so that any two
// sensors can pair (Box2D pairs nothing with two non-dynamic bodies). Box2D holds the shapes, the
// broad phase and the pairs; the Rigidbody holds velocity and drag, and the step integrates them
// itself. Bodies only ever move by SetTransform.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class World;
class Collider;
class Rigidbody;
class SurfaceCollider;
struct PhysicsBody;

// A collider's place in the physics world. Outlives the collider's stay in the world while contacts
// still name it, so the other side can hear the end.
struct PhysicsCollider {
    Collider* collider = nullptr;  // null once the collider is freed
    uint64_t serial = 0;           // the collider's creation order
    uint64_t id = 0;               // this record's creation order (a collider re-enabled gets a new one)
    PhysicsBody* body = nullptr;   // null once the collider left the world
    b2Fixture* fixture = nullptr;
    b2FixtureProxy* proxy = nullptr;  // the fixture's broad-phase entry
    float radius = 0;              // world radius; negative radii overlap nothing
    b2Vec2 center{0, 0};           // world centre, kept with the body's transform
    int pairs = 0;                 // touching pairs naming this record
};

struct PhysicsBody {
    GameObject* object = nullptr;
    b2Body* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<PhysicsCollider*> colliders;
    uint64_t version = 0;  // transform version last pushed to or written from the body
    Vec3 scale{1, 1, 1};   // lossy scale the shapes were built with
    int layer = 0;
    size_t index = 0;      // in PhysicsImpl::bodies
    size_t layerSlot = 0;  // in PhysicsImpl::onLayer[layer]
    b2Vec2 lastPos{0, 0};  // where the transform put the body, as of the last push or write-back
    float lastAngle = 0;
    bool moved = false;    // integrated this step, to be written back
    bool queued = false;   // in PhysicsImpl::toSync
};

struct ContactPair {
    PhysicsCollider* a = nullptr;  // a orders before b
    PhysicsCollider* b = nullptr;
    bool heardA = false, heardB = false;  // begin delivered to that side, end not yet
    bool gone = false;                    // ended early (a collider was freed)
};

struct PhysicsImpl : b2ContactFilter, Transform::MoveListener {
    explicit PhysicsImpl(World& w);
    ~PhysicsImpl() override;

    World& world;
    b2World b2world{b2Vec2(0, 0)};
    std::vector<PhysicsBody*> bodies;
    std::unordered_map<const GameObject*, PhysicsBody*> bodyOf;
    // The bodies on each layer (as of the last sync), so a query for a thinly peopled layer can walk
    // just those instead of the broad-phase tree, which in a crowd reports every neighbour.
    std::array<std::vector<PhysicsBody*>, 32> onLayer;
    std::vector<PhysicsCollider*> leftColliders;  // out of the world, still named by pairs
    std::vector<SurfaceCollider*> surfaces;       // enabled flat 3D colliders, in enabling order
    uint64_t nextId = 0;
    std::array<uint32_t, 32> matrix;

    // Sorted by pair order.
    std::vector<ContactPair*> touching;
    std::vector<ContactPair*> freePairs;
    // This step's events, kept as members so a collider freed during delivery can be found in them.
    std::vector<ContactPair*> ends, begins, stays;
    struct Candidate {
        uint64_t serialA, serialB;  // copied so sorting needs no pointer chasing
        PhysicsCollider* a;
        PhysicsCollider* b;
    };
    std::vector<Candidate> candidates;

    // Box2D asks this for each new pair.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;

    PhysicsBody* bodyFor(GameObject* obj);
    void dropBodyIfEmpty(PhysicsBody* pb);
    void enterLayer(PhysicsBody* pb, int layer);
    void leaveLayer(PhysicsBody* pb);
    void buildShape(PhysicsCollider* rec, b2CircleShape& shape) const;
    void refreshShape(PhysicsCollider* rec);
    void pushTransform(PhysicsBody* pb);
    void moveBody(PhysicsBody* pb, b2Vec2 p, float angle);
    void setBodyTransform(PhysicsBody* pb, b2Vec2 p, float angle);
    // Brings the bodies up to date with transforms moved since the last look (those alone: a
    // query costs what moved, not every body there is).
    void syncTransforms();
    void transformMoved(GameObject* owner) override;
    std::vector<PhysicsBody*> toSync;  // bodies whose transform or layer changed since the last sync

    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void colliderFreed(Collider* c);
    void attachRigidbody(Rigidbody* rb);
    void detachRigidbody(Rigidbody* rb);

    void step(float dt);
    b2ContactManager& contactManager();
    void integrate(float dt);
    void writeBack();
    void findContacts();
    void deliver();
    void endPairsOf(PhysicsCollider* rec);
    void releasePair(ContactPair* p);
    void sweepLeftColliders();

    static bool live(const PhysicsCollider* rec);
    static bool before(const PhysicsCollider* x, const PhysicsCollider* y) {
        return x->serial != y->serial ? x->serial < y->serial : x->id < y->id;
    }
    template <class Fn>
    void query(b2AABB box, uint32_t mask, Fn&& fn);
};

}  // namespace engine
