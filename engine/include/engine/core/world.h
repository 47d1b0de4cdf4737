#pragma once
// The World holds every live scene object, runs the frame loop and owns the engine's modules.
// Creation and destruction are queued and applied between phases, so no list is changed while it
// is walked. The frame order is written down once, in World::frame (world.cpp).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace engine {

class GameObject;
class Physics;
class Input;
class SceneManager;
class TemplateLibrary;
struct TemplateRef;
class Random;
class Context;

// The phases of one frame, in order. Tests read the order from here.
enum class FramePhase {
    Input,
    Start,
    Update,
    Sequences,
    Physics,
    LateUpdate,
    Render,
    EndOfFrame,
    Destroy,
};

class World {
public:
    // A world on the application's context (the app's, shared by its worlds).
    explicit World(Context& context);
    // A world with a fresh context of its own (tests, tools).
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Queued: the object reads as alive until the end of the frame, then every Ref to it is empty.
    void destroy(GameObject* obj, double delaySeconds = 0);
    void destroy(Component* c);
    // Copies a template into the world (at the template's own position unless one is given).
    GameObject* instantiate(const TemplateRef& tpl);
    GameObject* instantiate(const TemplateRef& tpl, Vec3 position, float rotation = 0,
                            GameObject* parent = nullptr);

    // ---- finding
    // Active objects only, unless includeInactive. By name and tag the world keeps an index, so a
    // lookup visits only the objects that bear the name or tag, the first made first.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it == byType_.end()) return out;
        out.reserve(it->second.size());
        for (Component* c : it->second)
            if (usable(c, includeInactive)) out.push_back(static_cast<T*>(c));
        return out;
    }
    template <class T>
    T* findFirst(bool includeInactive = false) const {
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it == byType_.end()) return nullptr;
        for (Component* c : it->second)
            if (usable(c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    // Components of T or of any type derived from it (a walk over the types, not the objects).
    template <class T>
    std::vector<T*> findAllDerived(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& [type, list] : byType_) {
            if (list.empty() || !dynamic_cast<T*>(list.front())) continue;
            for (Component* c : list)
                if (usable(c, includeInactive)) out.push_back(static_cast<T*>(c));
        }
        std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->serial() < b->serial(); });
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // ---- time and the frame
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Runs one frame of dt real seconds.
    void frame(double dt);
    // Applies queued destruction now (tests and scene switches use it between frames).
    void flushDestroyed();
    // Hooks the app fills in. onPollInput feeds the events that arrived since the last frame, just
    // before the input takes them in; onBeforeFrame runs right after, with this frame's input;
    // onRender draws after late update.
    std::function<void()> onPollInput;
    std::function<void()> onBeforeFrame;
    std::function<void()> onRender;
    // Called for each phase as it begins; tests use it to check the order.
    std::function<void(FramePhase)> onPhase;

    // ---- the application's services
    Context& context() const { return *context_; }

    // ---- modules
    Physics& physics() { return *physics_; }
    Input& input() { return *input_; }
    SceneManager& scenes() { return *scenes_; }
    TemplateLibrary& templates() { return *templates_; }
    Random& random();

    // ---- values kept in static fields
    // A value the game keeps in a static field for the length of a world (a toggle, a list) goes
    // back to the value it had when registered once any world ends, so the next world starts as the
    // first did. Registered once, where the field is defined:
    //     static inline const bool resets_ = engine::World::restoreWhenEnding(Flag);
    template <class T>
    static bool restoreWhenEnding(T& value) {
        onEveryEnd([&value, start = value] { value = start; });
        return true;
    }
    static void onEveryEnd(std::function<void()> reset);

    // ---- sequences
    SequenceId startSequence(Component* owner, Sequence seq);
    void stopSequence(SequenceId id);
    void stopSequencesOf(const Component* owner);
    size_t runningSequences() const { return sequences_.size(); }

    // ---- internal plumbing used by GameObject, Component and the loaders
    void attachComponent(GameObject* obj, std::unique_ptr<Component> c, std::type_index type,
                         const char* typeName);
    void objectActivationChanged(GameObject* obj, bool wasActive);
    // Moves an object in the name or tag index; called before the object takes the new one.
    void objectRenamed(GameObject* obj, std::string_view to);
    void objectRetagged(GameObject* obj, std::string_view to);
    void componentEnabledChanged(Component* c);
    // While a batch is open, new components are not woken (onCreate/onEnable) until it closes,
    // so a whole scene or template copy exists before any of its components runs.
    void beginBatch();
    void endBatch();
    template <class T>
    static const char* typeNameOf() {
        return typeid(T).name();
    }
    // Makes a freshly built object part of a scene (used by the scene manager).
    void setSceneNumber(GameObject* obj, int number);
    void destroyScene(bool keepPersistent);
    bool inFrame() const { return inFrame_; }
    // Between beginBatch and endBatch, the waking of what the batch added included.
    bool inBatch() const { return batchDepth_ > 0 || endingBatch_; }
    int currentFrameNumber() const { return static_cast<int>(time_.frameCount); }

private:
    friend class GameObject;
    // Objects by name or by tag. Each list is in creation order, the order of objects_, so the
    // first usable one in a list is the one a walk over every object would find.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ObjectIndex = std::unordered_map<std::string, std::vector<GameObject*>, KeyHash, std::equal_to<>>;
    static const std::vector<GameObject*>* lookup(const ObjectIndex& index, std::string_view key);
    static void moveInIndex(ObjectIndex& index, GameObject* obj, const std::string& from,
                            std::string_view to);
    static void dropFromIndex(ObjectIndex& index, const std::vector<GameObject*>& dead,
                              const std::unordered_set<const void*>& deadSet,
                              const std::string GameObject::*key);
    static bool usable(Component* c, bool includeInactive);
    // What every world that ends puts back (see restoreWhenEnding).
    static std::vector<std::function<void()>>& endResets();
    GameObject* instantiateImpl(const TemplateRef& tpl, const Vec3* position, const float* rotation,
                                GameObject* parent);
    void wake(GameObject* obj);
    void wakeComponent(Component* c);
    void sleep(GameObject* obj);
    void applyPending();
    static void runHook(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*none);
    void runStarts();
    void runSequences(bool endOfFramePass);
    void runDelayedDestroys();
    void destroyNow(GameObject* obj);
    void destroyComponentNow(Component* c);
    void deliverDestroy(Component* c);
    void sweepSequences();
    void phase(FramePhase p) {
        if (onPhase) onPhase(p);
    }

    // Declared first so it outlives everything below: objects hold handles from its table.
    std::unique_ptr<Context> ownContext_;
    Context* context_;
    Time time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Started components in creation order, as far as they may have an update (or late update) hook;
    // those found to have none leave after the pass that found out.
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;  // woken, onStart not yet called
    std::vector<Component*> unwoken_;       // added during a batch
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    ObjectIndex byName_;
    ObjectIndex byTag_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::multimap<double, Ref<GameObject>> delayedDestroys_;
    int batchDepth_ = 0;
    bool endingBatch_ = false;
    bool inFrame_ = false;

    struct SequenceEntry {
        std::unique_ptr<detail::SequenceState> state;
        Sequence::Handle root;
    };
    std::vector<SequenceEntry> sequences_;
    SequenceId nextSequenceId_ = 1;
    detail::SequenceState* runningSequence_ = nullptr;
    bool iteratingSequences_ = false;
    double physicsAccumulator_ = 0;
    // Enough for the longest frame (Time::maximumDeltaTime, 1/3 s at 50 Hz) and the carried
    // remainder: up to the cap the physics keeps up with game time, so play does not depend on the
    // frame time. Only a time scale above 1 can reach it.
    static constexpr int kMaxPhysicsSteps = 18;

    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<TemplateLibrary> templates_;
};

}  // namespace engine
