#pragma once
// Base of every behaviour attached to a scene object. The hooks are called by the World in the frame
// order written down in world.cpp.
#include <string>

#include "engine/core/handle.h"
#include "engine/core/sequence.h"

namespace engine {

class GameObject;
class World;
class Collider;
struct Transform;
class Context;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    // The application's services, through the world.
    Context& context() const;
    Transform& transform() const;

    // A disabled component gets no updates and no contacts; its sequences keep running (only
    // deactivating or destroying the object stops those).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Step sequences owned by this component. The sequence runs at once up to its first wait.
    SequenceId startSequence(Sequence seq);
    void stopSequence(SequenceId id);
    void stopAllSequences();

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The base versions mark the component as having no such hook, and the World stops calling it
    // (an override need not, and must not, call them).
    virtual void onUpdate() { noUpdate_ = true; }
    virtual void onLateUpdate() { noLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onContactBegin(Collider& /*other*/) {}
    virtual void onContactStay(Collider& /*other*/) {}
    virtual void onContactEnd(Collider& /*other*/) {}
    // The primary pointer was pressed and released over this object's collider.
    virtual void onPointerClick() {}

    const char* typeName() const { return typeName_; }

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    const char* typeName_ = "Component";
    bool enabled_ = true;
    bool created_ = false;     // onCreate has run
    bool started_ = false;     // onStart has run
    bool enabledCalled_ = false;  // onEnable delivered and not yet undone by onDisable
    bool destroying_ = false;
    bool destroyCalled_ = false;  // onDestroy delivered
    bool noUpdate_ = false;      // found to have no onUpdate of its own
    bool noLateUpdate_ = false;  // found to have no onLateUpdate of its own
};

}  // namespace engine
