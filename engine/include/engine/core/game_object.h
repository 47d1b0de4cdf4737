#pragma once
// A scene object: a transform, a name, a tag, a layer, an active flag and its components. The
// Transform is part of its object (it lives inside it and keeps the hierarchy), so it lives here too.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class World;
class GameObject;

// Position, rotation about z (degrees, counter-clockwise) and scale, relative to the parent.
struct Transform {
    GameObject* owner = nullptr;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition(Vec2 p) { setPosition(Vec3(p, position().z)); }
    float rotation() const;
    void setRotation(float degrees);
    Vec3 lossyScale() const;

    Vec2 up() const { return Vec2(0, 1).rotated(rotation()); }
    Vec2 right() const { return Vec2(1, 0).rotated(rotation()); }
    // Turns the object so that its up axis points along dir.
    void setUp(Vec2 dir);
    void translate(Vec2 delta) { setPosition(position() + Vec3(delta)); }
    void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }
    // Rotates about a world point, moving and turning the object.
    void rotateAround(Vec2 point, float degrees);

    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    GameObject* parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless worldStays is false.
    void setParent(GameObject* parent, bool worldStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Finds a descendant by a path of names ("Canvas/Bar").
    GameObject* find(std::string_view path) const;
    // Changes every time the transform or one of its parents moves; lets caches skip work.
    uint64_t version() const { return version_; }
    // Changes whenever any transform moves (or any object changes layer): lets a cache over every
    // object skip its walk when nothing has changed.
    static uint64_t changeCount() { return changes_; }

    // Hears once that the transform (or a parent, or the object's layer) changed, then not again
    // until rearmed: a system that mirrors some transforms visits only those that moved.
    class MoveListener {
      public:
        virtual void transformMoved(GameObject* owner) = 0;

      protected:
        ~MoveListener() = default;
    };
    void setMoveListener(MoveListener* listener) {
        listener_ = listener;
        noticed_ = false;
    }
    void rearmMoveListener() { noticed_ = false; }

  private:
    friend class GameObject;
    static inline uint64_t changes_ = 0;
    friend class World;
    void touch();
    void notice() {
        if (listener_ && !noticed_) {
            noticed_ = true;
            listener_->transformMoved(owner);
        }
    }
    MoveListener* listener_ = nullptr;
    bool noticed_ = false;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    uint64_t version_ = 1;
};

class GameObject : public Object {
public:
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool destroyed() const { return destroying_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    Component* addComponent(std::unique_ptr<Component> c, const char* typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (GameObject* ch : transform_.children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->transform_.parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Survives scene loads (for the top-level object; its children go with it).
    void keepAcrossLoads();
    bool keptAcrossLoads() const { return persistent_; }
    // The number of the scene the object was built in, -1 for objects made in code.
    int sceneNumber() const { return sceneNumber_; }
    // Only shows the state of play (pointers, flashes, cards): it takes no part in the simulation,
    // so the state hash passes over it and its children.
    void setCosmetic(bool on) { cosmetic_ = on; }
    bool cosmetic() const;

private:
    friend class World;
    friend struct Transform;
    friend class Component;
    GameObject(World* w, std::string name);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        for (GameObject* ch : transform_.children_) ch->collectInChildren<T>(out, includeInactive);
    }

    World* world_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool destroying_ = false;
    bool tornDown_ = false;  // its components have had onDestroy
    bool persistent_ = false;
    bool cosmetic_ = false;
    int sceneNumber_ = -1;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/world.h"

namespace engine {
template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    world_->attachComponent(this, std::move(c), std::type_index(typeid(T)), World::typeNameOf<T>());
    return raw;
}
}  // namespace engine
