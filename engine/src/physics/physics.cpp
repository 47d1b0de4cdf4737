#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "physics/physics_impl.h"
#include "engine/physics/rigidbody.h"
#include "physics/surface_collider.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

PhysicsCollider* recordOf(b2Fixture* f) {
    return reinterpret_cast<PhysicsCollider*>(f->GetUserData().pointer);
}

// The fixture's broad-phase entries are protected; a pointer to member formed through a derived
// class is the lawful way to reach them.
b2FixtureProxy* proxiesOf(b2Fixture* f) {
    struct Access : b2Fixture {
        static b2FixtureProxy* b2Fixture::*member() { return &Access::m_proxies; }
    };
    return f->*Access::member();
}

const b2CircleShape& circleOf(b2Fixture* f) { return *static_cast<const b2CircleShape*>(f->GetShape()); }

float maxAbsScale(Vec3 s) { return std::max(std::fabs(s.x), std::fabs(s.y)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Bodies and colliders

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
    matrix.fill(0xFFFFFFFFu);
    b2world.SetContactFilter(this);
}

PhysicsImpl::~PhysicsImpl() {
    for (ContactPair* p : touching) delete p;
    for (ContactPair* p : freePairs) delete p;
    // Every collider and body has left by now (the World destroys its objects first).
    for (PhysicsBody* pb : bodies) {
        for (PhysicsCollider* rec : pb->colliders) delete rec;
        delete pb;
    }
    for (PhysicsCollider* rec : leftColliders) delete rec;
}

bool PhysicsImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const PhysicsCollider* a = recordOf(fa);
    const PhysicsCollider* b = recordOf(fb);
    if (!a || !b || !a->body || !b->body) return false;
    return (matrix[static_cast<size_t>(a->body->layer)] >> b->body->layer) & 1u;
}

PhysicsBody* PhysicsImpl::bodyFor(GameObject* obj) {
    if (auto it = bodyOf.find(obj); it != bodyOf.end()) return it->second;
    auto* pb = new PhysicsBody;
    pb->object = obj;
    const Transform& t = obj->transform();
    Vec3 p = t.position();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x, p.y);
    def.angle = t.rotation() * kDeg2Rad;
    def.allowSleep = false;
    def.gravityScale = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
    pb->body = b2world.CreateBody(&def);
    pb->version = t.version();
    pb->scale = t.lossyScale();
    enterLayer(pb, std::clamp(obj->layer(), 0, Layers::kCount - 1));
    pb->lastPos = def.position;
    pb->lastAngle = def.angle;
    obj->transform().setMoveListener(this);
    pb->index = bodies.size();
    bodies.push_back(pb);
    bodyOf.emplace(obj, pb);
    return pb;
}

void PhysicsImpl::dropBodyIfEmpty(PhysicsBody* pb) {
    if (!pb->colliders.empty() || pb->rigidbody) return;
    pb->object->transform().setMoveListener(nullptr);
    if (pb->queued) toSync.erase(std::find(toSync.begin(), toSync.end(), pb));
    b2world.DestroyBody(pb->body);
    bodyOf.erase(pb->object);
    leaveLayer(pb);
    // Swap-remove; the order of bodies only matters for pushing transforms, which is order-free.
    PhysicsBody* last = bodies.back();
    bodies[pb->index] = last;
    last->index = pb->index;
    bodies.pop_back();
    delete pb;
}

void PhysicsImpl::enterLayer(PhysicsBody* pb, int layer) {
    auto& list = onLayer[static_cast<size_t>(layer)];
    pb->layer = layer;
    pb->layerSlot = list.size();
    list.push_back(pb);
}

void PhysicsImpl::leaveLayer(PhysicsBody* pb) {
    auto& list = onLayer[static_cast<size_t>(pb->layer)];
    PhysicsBody* last = list.back();
    list[pb->layerSlot] = last;
    last->layerSlot = pb->layerSlot;
    list.pop_back();
}

void PhysicsImpl::buildShape(PhysicsCollider* rec, b2CircleShape& shape) const {
    const Collider* c = rec->collider;
    Vec3 s = rec->body->scale;
    rec->radius = c->radius_ * maxAbsScale(s);
    shape.m_radius = std::max(rec->radius, 0.0f);
    shape.m_p.Set(c->offset_.x * s.x, c->offset_.y * s.y);
}

void PhysicsImpl::refreshShape(PhysicsCollider* rec) {
    if (!rec->fixture) return;
    auto* shape = static_cast<b2CircleShape*>(rec->fixture->GetShape());
    buildShape(rec, *shape);
    // Re-sets the transform so Box2D recomputes the fixture's box in the broad phase.
    b2Body* b = rec->body->body;
    setBodyTransform(rec->body, b->GetPosition(), b->GetAngle());
}

void PhysicsImpl::setBodyTransform(PhysicsBody* pb, b2Vec2 p, float angle) {
    pb->body->SetTransform(p, angle);
    const b2Transform& xf = pb->body->GetTransform();
    for (PhysicsCollider* rec : pb->colliders) rec->center = b2Mul(xf, circleOf(rec->fixture).m_p);
}

void PhysicsImpl::pushTransform(PhysicsBody* pb) {
    const Transform& t = pb->object->transform();
    Vec3 s = t.lossyScale();
    if (!(s == pb->scale)) {
        pb->scale = s;
        for (PhysicsCollider* rec : pb->colliders) {
            auto* shape = static_cast<b2CircleShape*>(rec->fixture->GetShape());
            buildShape(rec, *shape);
        }
    }
    Vec3 p = t.position();
    pb->lastPos.Set(p.x, p.y);
    pb->lastAngle = t.rotation() * kDeg2Rad;
    setBodyTransform(pb, pb->lastPos, pb->lastAngle);
    pb->version = t.version();
}

void PhysicsImpl::transformMoved(GameObject* owner) {
    auto it = bodyOf.find(owner);
    if (it == bodyOf.end() || it->second->queued) return;
    it->second->queued = true;
    toSync.push_back(it->second);
}

void PhysicsImpl::syncTransforms() {
    if (toSync.empty()) return;
    // In the order of the bodies, as a walk over all of them would push them: Box2D's broad phase
    // then ends up the same.
    std::sort(toSync.begin(), toSync.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->index < b->index; });
    for (PhysicsBody* pb : toSync) {
        pb->queued = false;
        GameObject* obj = pb->object;
        obj->transform().rearmMoveListener();
        if (obj->transform().version() != pb->version) pushTransform(pb);
        if (int layer = std::clamp(obj->layer(), 0, Layers::kCount - 1); layer != pb->layer) {
            leaveLayer(pb);
            enterLayer(pb, layer);
            for (PhysicsCollider* rec : pb->colliders) rec->fixture->Refilter();
        }
    }
    toSync.clear();
}

void PhysicsImpl::addCollider(Collider* c) {
    if (c->record_) return;
    PhysicsBody* pb = bodyFor(&c->gameObject());
    auto* rec = new PhysicsCollider;
    rec->collider = c;
    rec->serial = c->serial();
    rec->id = ++nextId;
    rec->body = pb;
    b2CircleShape shape;
    buildShape(rec, shape);
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;
    def.density = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rec);
    rec->fixture = pb->body->CreateFixture(&def);
    rec->proxy = proxiesOf(rec->fixture);
    rec->center = b2Mul(pb->body->GetTransform(), shape.m_p);
    pb->colliders.push_back(rec);
    c->record_ = rec;
}

void PhysicsImpl::removeCollider(Collider* c) {
    PhysicsCollider* rec = c->record_;
    if (!rec) return;
    c->record_ = nullptr;
    PhysicsBody* pb = rec->body;
    pb->body->DestroyFixture(rec->fixture);
    auto& list = pb->colliders;
    list.erase(std::find(list.begin(), list.end(), rec));
    rec->fixture = nullptr;
    rec->body = nullptr;
    dropBodyIfEmpty(pb);
    // Its contacts end at the next delivery; until then the record stays for the other side.
    if (rec->pairs > 0)
        leftColliders.push_back(rec);
    else
        delete rec;
}

void PhysicsImpl::colliderFreed(Collider* c) {
    removeCollider(c);
    // The collider is about to be freed: the other side of each contact it still has hears the end
    // now, while the collider can still be handed over.
    std::vector<PhysicsCollider*> mine;
    for (PhysicsCollider* rec : leftColliders)
        if (rec->collider == c) mine.push_back(rec);
    for (PhysicsCollider* rec : mine) {
        endPairsOf(rec);
        rec->collider = nullptr;
    }
    sweepLeftColliders();
}

void PhysicsImpl::attachRigidbody(Rigidbody* rb) {
    if (rb->body_) return;
    PhysicsBody* pb = bodyFor(&rb->gameObject());
    pb->rigidbody = rb;
    rb->body_ = pb;
}

void PhysicsImpl::detachRigidbody(Rigidbody* rb) {
    PhysicsBody* pb = rb->body_;
    if (!pb) return;
    pb->rigidbody = nullptr;
    rb->body_ = nullptr;
    rb->hasMove_ = false;
    dropBodyIfEmpty(pb);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsImpl::step(float dt) {
    syncTransforms();
    integrate(dt);
    // Box2D's own Step would solve one island per body (sensors join none) and time each of them,
    // which costs more than everything else here together. Triggers need only the broad phase: bodies
    // are integrated above and moved with SetTransform, and the contact manager is asked for the
    // new pairs directly.
    contactManager().FindNewContacts();
    writeBack();
    findContacts();
    deliver();
}

b2ContactManager& PhysicsImpl::contactManager() {
    // The world hands out only a const view; the manager itself is an ordinary mutable member.
    return const_cast<b2ContactManager&>(b2world.GetContactManager());
}

void PhysicsImpl::integrate(float dt) {
    // Semi-implicit Euler with Box2D's damping: v += dt F/m, v /= 1 + dt drag, x += dt v.
    for (PhysicsBody* pb : bodies) {
        Rigidbody* rb = pb->rigidbody;
        if (!rb) continue;
        b2Vec2 p = pb->lastPos;
        float a = pb->lastAngle;
        if (rb->hasMove_) {
            rb->hasMove_ = false;
            p.Set(rb->move_.x, rb->move_.y);
        }
        Vec2 v = rb->velocity_;
        if (rb->force_.x != 0 || rb->force_.y != 0) {
            float invMass = rb->mass_ > 0 ? 1.0f / rb->mass_ : 1.0f;
            v += rb->force_ * (dt * invMass);
            rb->force_ = {};
        }
        if (rb->drag_ > 0) v *= 1.0f / (1.0f + dt * rb->drag_);
        rb->velocity_ = v;
        float w = rb->angularVelocity_ * kDeg2Rad;
        if (w != 0) {
            if (rb->angularDrag_ > 0) w *= 1.0f / (1.0f + dt * rb->angularDrag_);
            rb->angularVelocity_ = w * kRad2Deg;
            a += dt * w;
        }
        if (rb->hasStop_) {
            // A move as long as the way left (or longer) ends on the stop point, so a body steered
            // at a point never hops across it, whatever the frame time.
            Vec2 left = rb->stop_ - Vec2(p.x, p.y);
            if (v.length() * dt >= left.length()) {
                rb->hasStop_ = false;
                rb->velocity_ = v = {};
                p.Set(rb->stop_.x, rb->stop_.y);
            }
        }
        p += dt * b2Vec2(v.x, v.y);
        if (p == pb->lastPos && a == pb->lastAngle) continue;
        moveBody(pb, p, a);
        pb->moved = true;
    }
}

void PhysicsImpl::moveBody(PhysicsBody* pb, b2Vec2 p, float angle) {
    // Moving each proxy with its displacement first lets the broad phase stretch its box along the
    // motion, so a steadily moving body is re-inserted every few steps instead of every step.
    // SetTransform then finds the proxies already covering the new place.
    b2BroadPhase& bp = contactManager().m_broadPhase;
    const b2Transform& from = pb->body->GetTransform();
    b2Transform to(p, b2Rot(angle));
    for (PhysicsCollider* rec : pb->colliders) {
        const b2CircleShape& shape = circleOf(rec->fixture);
        b2Vec2 c0 = b2Mul(from, shape.m_p);
        b2Vec2 c1 = b2Mul(to, shape.m_p);
        b2Vec2 r(shape.m_radius, shape.m_radius);
        b2AABB box;
        box.lowerBound = c1 - r;
        box.upperBound = c1 + r;
        bp.MoveProxy(rec->proxy->proxyId, box, c1 - c0);
    }
    setBodyTransform(pb, p, angle);
}

void PhysicsImpl::writeBack() {
    for (PhysicsBody* pb : bodies) {
        if (!pb->moved) continue;
        pb->moved = false;
        b2Vec2 p = pb->body->GetPosition();
        float a = pb->body->GetAngle();
        Transform& t = pb->object->transform();
        if (!(p == pb->lastPos)) t.setPosition(Vec2(p.x, p.y));
        if (a != pb->lastAngle) t.setRotation(a * kRad2Deg);
        pb->lastPos = p;
        pb->lastAngle = a;
        pb->version = t.version();
    }
}

bool PhysicsImpl::live(const PhysicsCollider* rec) {
    if (!rec->collider || !rec->body) return false;
    const Collider* c = rec->collider;
    if (!c->isActiveAndEnabled()) return false;
    // Destroying an object takes its children with it.
    for (const GameObject* o = &c->gameObject(); o; o = o->transform().parent())
        if (o->destroyed()) return false;
    return true;
}

void PhysicsImpl::findContacts() {
    // Box2D keeps a contact for every pair whose broad-phase boxes overlap. Pairs whose boxes parted
    // are dropped here (Box2D's Collide would do it); whether the circles touch is decided here too,
    // at the positions the step left.
    b2ContactManager& cm = contactManager();
    const b2BroadPhase& bp = cm.m_broadPhase;
    candidates.clear();
    for (b2Contact* c = cm.m_contactList; c;) {
        b2Contact* next = c->GetNext();
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        PhysicsCollider* a = recordOf(fa);
        PhysicsCollider* b = recordOf(fb);
        float r = a->radius + b->radius;
        if (a->radius < 0 || b->radius < 0 || b2DistanceSquared(a->center, b->center) > r * r) {
            // Circles apart: drop the pair once the broad-phase boxes part too.
            if (!bp.TestOverlap(a->proxy->proxyId, b->proxy->proxyId)) cm.Destroy(c);
            c = next;
            continue;
        }
        c = next;
        // Box2D filters a pair when it is made; layers changed since are caught here.
        if (!((matrix[static_cast<size_t>(a->body->layer)] >> b->body->layer) & 1u)) continue;
        if (!live(a) || !live(b)) continue;
        if (before(b, a)) std::swap(a, b);
        candidates.push_back({a->serial, b->serial, a, b});
    }
    auto order = [](PhysicsCollider* a1, PhysicsCollider* b1, PhysicsCollider* a2, PhysicsCollider* b2) {
        if (a1 != a2) return before(a1, a2);
        return b1 != b2 && before(b1, b2);
    };
    // Live records have distinct serials, so the serials alone order the candidates.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    });

    // Merge with the pairs that touched after the last step.
    ends.clear();
    begins.clear();
    stays.clear();
    std::vector<ContactPair*> next;
    next.reserve(candidates.size());
    size_t i = 0, j = 0;
    while (i < touching.size() || j < candidates.size()) {
        ContactPair* old = i < touching.size() ? touching[i] : nullptr;
        const Candidate* now = j < candidates.size() ? &candidates[j] : nullptr;
        if (old && now && old->a == now->a && old->b == now->b) {
            ++i, ++j;
            if (old->gone) {
                releasePair(old);  // ended early; touching still, but that collider is gone
                continue;
            }
            next.push_back(old);
            stays.push_back(old);
        } else if (old && (!now || order(old->a, old->b, now->a, now->b))) {
            ++i;
            if (old->gone)
                releasePair(old);
            else
                ends.push_back(old);
        } else {
            ++j;
            ContactPair* p;
            if (!freePairs.empty()) {
                p = freePairs.back();
                freePairs.pop_back();
            } else {
                p = new ContactPair;
            }
            *p = ContactPair{now->a, now->b};
            ++p->a->pairs;
            ++p->b->pairs;
            next.push_back(p);
            begins.push_back(p);
        }
    }
    touching.swap(next);
}

namespace {

enum class ContactKind { Begin, Stay, End };

// Whether self may still hear about other: a callback may have destroyed or switched off either side.
bool stands(const PhysicsCollider* self, const PhysicsCollider* other, ContactKind kind) {
    if (!PhysicsImpl::live(self) || !other->collider) return false;
    return kind == ContactKind::End || PhysicsImpl::live(other);
}

// Calls the hook on every enabled component of self's object while the contact stands (the caller
// has checked it does before the first). Returns whether it still stands after the last.
bool tell(PhysicsCollider* self, PhysicsCollider* other, ContactKind kind) {
    GameObject& obj = self->collider->gameObject();
    const auto& comps = obj.components();
    // Colliders and bodies have no contact hooks of their own; skipping them saves most of the calls.
    const Component* quiet1 = self->collider;
    const Component* quiet2 = self->body->rigidbody;
    // Components added by a callback wait for the next contact.
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c == quiet1 || c == quiet2 || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case ContactKind::Begin: c->onContactBegin(*other->collider); break;
            case ContactKind::Stay: c->onContactStay(*other->collider); break;
            case ContactKind::End: c->onContactEnd(*other->collider); break;
        }
        if (!stands(self, other, kind)) return false;
    }
    return true;
}

}  // namespace

void PhysicsImpl::deliver() {
    // Careful: callbacks may destroy, disable or add colliders. The event lists are only read here;
    // touching is left alone until the next step, and pairs are only marked (gone) meanwhile.
    for (size_t k = 0; k < ends.size(); ++k) {
        ContactPair* p = ends[k];
        if (p->heardA && stands(p->a, p->b, ContactKind::End)) {
            p->heardA = false;
            tell(p->a, p->b, ContactKind::End);
        }
        if (p->heardB && stands(p->b, p->a, ContactKind::End)) {
            p->heardB = false;
            tell(p->b, p->a, ContactKind::End);
        }
    }
    for (size_t k = 0; k < begins.size(); ++k) {
        ContactPair* p = begins[k];
        if (!stands(p->a, p->b, ContactKind::Begin)) continue;
        p->heardA = true;
        if (!tell(p->a, p->b, ContactKind::Begin)) continue;
        p->heardB = true;
        tell(p->b, p->a, ContactKind::Begin);
    }
    for (size_t k = 0; k < stays.size(); ++k) {
        ContactPair* p = stays[k];
        if (!stands(p->a, p->b, ContactKind::Stay)) continue;
        if (p->heardA && !tell(p->a, p->b, ContactKind::Stay)) continue;
        if (p->heardB) tell(p->b, p->a, ContactKind::Stay);
    }
    for (ContactPair* p : ends) releasePair(p);
    ends.clear();
    begins.clear();
    stays.clear();
    sweepLeftColliders();
}

void PhysicsImpl::endPairsOf(PhysicsCollider* rec) {
    auto endOne = [&](ContactPair* p) {
        if (p->gone || (p->a != rec && p->b != rec)) return;
        p->gone = true;
        bool recIsA = p->a == rec;
        PhysicsCollider* other = recIsA ? p->b : p->a;
        bool& heardOther = recIsA ? p->heardB : p->heardA;
        (recIsA ? p->heardA : p->heardB) = false;
        if (heardOther && stands(other, rec, ContactKind::End)) {
            heardOther = false;
            tell(other, rec, ContactKind::End);
        }
    };
    // Copies: the callbacks may free more colliders, which walks these lists again.
    std::vector<ContactPair*> pairs = touching;
    pairs.insert(pairs.end(), ends.begin(), ends.end());
    for (ContactPair* p : pairs) endOne(p);
}

void PhysicsImpl::releasePair(ContactPair* p) {
    --p->a->pairs;
    --p->b->pairs;
    freePairs.push_back(p);
}

void PhysicsImpl::sweepLeftColliders() {
    auto done = [](PhysicsCollider* rec) {
        if (rec->pairs > 0) return false;
        if (rec->collider && rec->collider->record_ == rec) rec->collider->record_ = nullptr;
        delete rec;
        return true;
    };
    leftColliders.erase(std::remove_if(leftColliders.begin(), leftColliders.end(), done), leftColliders.end());
}

// ---------------------------------------------------------------------------------------------
// Queries

template <class Fn>
void PhysicsImpl::query(b2AABB box, uint32_t mask, Fn&& fn) {
    auto wanted = [mask](const PhysicsCollider* rec) {
        if (rec->radius < 0 || !live(rec)) return false;
        int layer = rec->collider->gameObject().layer();
        return layer >= 0 && layer < Layers::kCount && ((mask >> layer) & 1u);
    };
    // A mask naming only thinly peopled layers (the stars among a crowd of enemies, say) walks those
    // bodies; the tree would hand over every neighbour in the crowd first. Callers sort what they
    // find, so both ways give the same answer.
    size_t few = bodies.size();
    if (mask != Layers::kAll) {
        few = 0;
        for (int l = 0; l < Layers::kCount; ++l)
            if ((mask >> l) & 1u) few += onLayer[static_cast<size_t>(l)].size();
    }
    if (few * 8 <= bodies.size()) {
        for (int l = 0; l < Layers::kCount; ++l) {
            if (!((mask >> l) & 1u)) continue;
            for (PhysicsBody* pb : onLayer[static_cast<size_t>(l)])
                for (PhysicsCollider* rec : pb->colliders) {
                    const b2Vec2 c = rec->center;
                    const float r = rec->radius;
                    if (c.x + r < box.lowerBound.x || c.x - r > box.upperBound.x ||
                        c.y + r < box.lowerBound.y || c.y - r > box.upperBound.y)
                        continue;
                    if (wanted(rec)) fn(rec, Vec2(c.x, c.y));
                }
        }
        return;
    }
    struct Callback : b2QueryCallback {
        Fn* fn;
        decltype(wanted)* accept;
        bool ReportFixture(b2Fixture* f) override {
            PhysicsCollider* rec = recordOf(f);
            if (!(*accept)(rec)) return true;
            (*fn)(rec, Vec2(rec->center.x, rec->center.y));
            return true;
        }
    } cb;
    cb.fn = &fn;
    cb.accept = &wanted;
    b2world.QueryAABB(&cb, box);
}

Physics::Physics(World& world) : impl_(std::make_unique<PhysicsImpl>(world)) {}
Physics::~Physics() = default;

void Physics::step(float dt) { impl_->step(dt); }

std::vector<Collider*> Physics::overlapCircle(Vec2 center, float radius, uint32_t layerMask) const {
    PhysicsImpl& im = *impl_;
    im.syncTransforms();
    float r = std::max(radius, 0.0f);
    b2AABB box;
    box.lowerBound.Set(center.x - r, center.y - r);
    box.upperBound.Set(center.x + r, center.y + r);
    std::vector<PhysicsCollider*> found;
    im.query(box, layerMask, [&](PhysicsCollider* rec, Vec2 c) {
        float s = r + rec->radius;
        if ((c - center).sqrLength() <= s * s) found.push_back(rec);
    });
    std::sort(found.begin(), found.end(), PhysicsImpl::before);
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (PhysicsCollider* rec : found) out.push_back(rec->collider);
    return out;
}

Collider* Physics::overlapPoint(Vec2 p, uint32_t layerMask) const {
    auto all = overlapCircle(p, 0, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<CastHit> Physics::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                         uint32_t layerMask) const {
    PhysicsImpl& im = *impl_;
    im.syncTransforms();
    float r = std::max(radius, 0.0f);
    Vec2 d = direction.normalized();
    if (!(distance > 0) || d.sqrLength() == 0) distance = 0;
    if (!std::isfinite(distance)) distance = 1e6f;  // keep the box finite
    Vec2 end = origin + d * distance;
    b2AABB box;
    box.lowerBound.Set(std::min(origin.x, end.x) - r, std::min(origin.y, end.y) - r);
    box.upperBound.Set(std::max(origin.x, end.x) + r, std::max(origin.y, end.y) + r);
    struct Found {
        PhysicsCollider* rec;
        float t;
    };
    std::vector<Found> found;
    im.query(box, layerMask, [&](PhysicsCollider* rec, Vec2 c) {
        // Solve |origin + d t - c| = r + R for the first t in [0, distance].
        float s = r + rec->radius;
        Vec2 m = origin - c;
        float c0 = m.sqrLength() - s * s;
        if (c0 <= 0) {
            found.push_back({rec, 0});  // already overlapping at the start
            return;
        }
        float b = Vec2::dot(m, d);
        if (b >= 0) return;  // moving away (or not moving)
        float disc = b * b - c0;
        if (disc < 0) return;
        float t = -b - std::sqrt(disc);
        if (t <= distance) found.push_back({rec, std::max(t, 0.0f)});
    });
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        return x.t != y.t ? x.t < y.t : PhysicsImpl::before(x.rec, y.rec);
    });
    std::vector<CastHit> out;
    out.reserve(found.size());
    for (const Found& f : found) out.push_back({f.rec->collider, f.t, origin + d * f.t});
    return out;
}

bool Physics::raycast3D(Vec3 origin, Vec3 direction, RaycastHit3D& hit, float maxDistance,
                        uint32_t layerMask) const {
    bool found = false;
    for (SurfaceCollider* s : impl_->surfaces) {
        if (!s->isActiveAndEnabled() || s->gameObject().destroyed()) continue;
        int layer = s->gameObject().layer();
        if (layer < 0 || layer >= Layers::kCount || !((layerMask >> layer) & 1u)) continue;
        float d;
        Vec2 uv;
        if (!s->intersect(origin, direction, maxDistance, d, uv) || (found && d >= hit.distance)) continue;
        found = true;
        float len = direction.length();
        hit = {s, origin + direction * (d / len), d, uv};
    }
    return found;
}

void Physics::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return;
    auto& m = impl_->matrix;
    auto set = [&](int x, int y) {
        if (collide)
            m[static_cast<size_t>(x)] |= 1u << y;
        else
            m[static_cast<size_t>(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    for (PhysicsBody* pb : impl_->bodies)
        if (pb->layer == a || pb->layer == b)
            for (PhysicsCollider* rec : pb->colliders) rec->fixture->Refilter();
}

bool Physics::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
    return (impl_->matrix[static_cast<size_t>(a)] >> b) & 1u;
}

size_t Physics::bodyCount() const { return impl_->bodies.size(); }
size_t Physics::contactCount() const { return impl_->touching.size(); }

}  // namespace engine
