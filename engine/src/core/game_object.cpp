/*
 * Implements the tree of game objects, their transforms and the components attached to them. A
 * transform stores local values and works out world values by walking up its parents on each call,
 * so moving a parent needs no update of the children's positions. Changes still go down the tree
 * through touch(), which counts them. Changes of name, tag, activity and enabled state are passed
 * to the World.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/world.h"

namespace engine {

// ---- Transform

void Transform::touch() {
    // version_ belongs to this transform, while changes_ is shared by all of them. The children
    // are touched as well, because their world values depend on this one.
    ++version_;
    ++changes_;
    notice();
    for (GameObject* c : children_) c->transform_.touch();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    touch();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

// The local offset is scaled, then turned, then added to the parent's position. With a parent at
// (10, 0), scale 2 and rotation 90, local (1, 0) becomes (2, 0), then (0, 2), and ends at (10, 2).
// Depth is only added, neither scaled nor turned.
Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    const Transform& p = parent_->transform_;
    Vec3 ps = p.lossyScale();
    Vec2 local(localPosition_.x * ps.x, localPosition_.y * ps.y);
    Vec3 pp = p.position();
    Vec2 w = pp.xy() + local.rotated(p.rotation());
    return {w.x, w.y, pp.z + localPosition_.z};
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    const Transform& pt = parent_->transform_;
    Vec3 pp = pt.position();
    // Undoes the steps of position() in reverse order: subtract the parent's position, turn back,
    // then divide by its scale.
    Vec2 d = (p.xy() - pp.xy()).rotated(-pt.rotation());
    Vec3 ps = pt.lossyScale();
    // A zero scale cannot be divided out, so it counts as 1.
    float sx = ps.x != 0 ? ps.x : 1, sy = ps.y != 0 ? ps.y : 1;
    setLocalPosition({d.x / sx, d.y / sy, p.z - pp.z});
}

float Transform::rotation() const {
    return parent_ ? parent_->transform_.rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float degrees) {
    setLocalRotation(parent_ ? degrees - parent_->transform_.rotation() : degrees);
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so it is not exact
// for a turned child of an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->transform_.lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::setUp(Vec2 dir) {
    // A vector this short has no usable direction, so the rotation stays as it is.
    if (dir.sqrLength() < 1e-12f) return;
    // Rotation 0 points up along +y, hence the swapped arguments: (1, 0) gives atan2(-1, 0), which
    // is -90 degrees.
    setRotation(std::atan2(-dir.x, dir.y) * kRad2Deg);
}

void Transform::rotateAround(Vec2 point, float degrees) {
    Vec3 p = position();
    Vec2 rel = (p.xy() - point).rotated(degrees);
    setPosition(Vec3(point + rel, p.z));
    // The object turns by the same angle as it orbits, so it keeps the same side towards the
    // point.
    setRotation(rotation() + degrees);
}

Vec2 Transform::transformPoint(Vec2 local) const {
    Vec3 s = lossyScale();
    return position().xy() + Vec2(local.x * s.x, local.y * s.y).rotated(rotation());
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    Vec3 s = lossyScale();
    Vec2 d = (world - position().xy()).rotated(-rotation());
    // An axis scaled to zero has no inverse, so its coordinate is given as 0.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
}

void Transform::setParent(GameObject* parent, bool worldStays) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->transform_.parent_)
        if (p == owner) return;  // never parent an object under itself
    // World values and activity are read before the link changes, because the same calls would go
    // through the new parent afterwards.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = owner->activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->transform_.children_;
        sib.erase(std::remove(sib.begin(), sib.end(), owner), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->transform_.children_.push_back(owner);
    if (worldStays) {
        setPosition(wp);
        setRotation(wr);
        if (parent_) {
            Vec3 ps = parent_->transform_.lossyScale();
            // Written directly, since the touch() below covers it. Where the parent's scale is
            // zero, the old world scale is taken as the local one.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localScale_ = ws;
        }
    }
    touch();
    // The new parent may be inactive where the old one was not, or the reverse, so the World gets
    // the earlier state to compare with.
    owner->world_->objectActivationChanged(owner, wasActive);
}

// Walks down one child per part of the path and takes the first match, skipping objects being
// destroyed. An empty path gives null, and "Arm/" finds the same object as "Arm".
GameObject* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    GameObject* found = nullptr;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        found = nullptr;
        for (GameObject* c : cur->children_)
            if (!c->destroying_ && c->name_ == part) {
                found = c;
                break;
            }
        if (!found) return nullptr;
        cur = &found->transform_;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return found;
}

// ---- GameObject

GameObject::GameObject(World* w, std::string name) : world_(w), name_(std::move(name)) {
    bindHandle(w->context().handles());
    transform_.owner = this;
}

GameObject::~GameObject() = default;

// One inactive ancestor is enough to make the object inactive, whatever its own flag says.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (!o->active_) return false;
    return true;
}

bool GameObject::cosmetic() const {
    for (const GameObject* o = this; o; o = o->transform_.parent_)
        if (o->cosmetic_) return true;
    return false;
}

// The world finds objects by name and tag through an index: it hears of every change.
void GameObject::setName(std::string n) {
    if (n == name_) return;
    // The World is told while name_ still holds the old name, so both names are at hand for its
    // index. setTag keeps the same order.
    world_->objectRenamed(this, n);
    name_ = std::move(n);
}

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    world_->objectRetagged(this, t);
    tag_ = std::move(t);
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    // Under an inactive parent the flag changes but the effective state does not. The World can
    // tell by comparing with this value.
    bool was = activeInHierarchy();
    active_ = active;
    world_->objectActivationChanged(this, was);
}

void GameObject::setLayer(int layer) {
    // A new layer counts as a change for the shared counter, but it leaves version_ and the
    // children alone, as nothing moved.
    if (layer != layer_) {
        ++Transform::changes_;
        transform_.notice();
    }
    layer_ = layer;
}

void GameObject::keepAcrossLoads() {
    // The mark goes on the top of the tree, not on this object.
    GameObject* root = this;
    while (root->transform_.parent_) root = root->transform_.parent_;
    root->persistent_ = true;
}

Component* GameObject::addComponent(std::unique_ptr<Component> c, const char* typeName) {
    // The pointer and the dynamic type are taken before the move below leaves c empty.
    Component* raw = c.get();
    std::type_index type(typeid(*raw));
    world_->attachComponent(this, std::move(c), type, typeName);
    return raw;
}

// ---- Component

World& Component::world() const { return *object_->world_; }
Context& Component::context() const {
    return object_->world_->context();
}
Transform& Component::transform() const { return object_->transform_; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    object_->world_->componentEnabledChanged(this);
}

SequenceId Component::startSequence(Sequence seq) { return world().startSequence(this, std::move(seq)); }
void Component::stopSequence(SequenceId id) { world().stopSequence(id); }
void Component::stopAllSequences() { world().stopSequencesOf(this); }

}  // namespace engine
