/*
 * Runs the game world: it owns the objects, advances them frame by frame, and decides when
 * component callbacks run and when memory is freed. A component attached to an active object is
 * created and enabled at once, then waits in pendingStart_ until a start phase puts it on the
 * update lists. Destruction has two stages: destroy marks and queues, then flushDestroyed calls
 * the callbacks, clears the lists and frees. Objects are also indexed by name and tag in creation
 * order, and coroutine sequences, each tied to an owning component, are resumed from the frame.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "core/object_builder.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_library.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"

namespace engine {

World::World(Context& context)
    : context_(&context),
      physics_(std::make_unique<Physics>(*this)),
      input_(std::make_unique<Input>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateLibrary>(context)) {}

// Makes and owns a context instead of borrowing one. Members are initialised in the order the
// class declares them, so ownContext_ has to be declared ahead of context_, which points into it.
World::World()
    : ownContext_(std::make_unique<Context>()),
      context_(ownContext_.get()),
      physics_(std::make_unique<Physics>(*this)),
      input_(std::make_unique<Input>()),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateLibrary>(*context_)) {}

World::~World() {
    // Tear down in an orderly way so components see onDisable/onDestroy and colliders leave physics
    // before the physics world goes.
    for (auto& entry : sequences_)
        if (entry.root) entry.root.destroy();
    sequences_.clear();
    for (auto& o : objects_)
        if (!o->transform_.parent_ && !o->destroying_) destroy(o.get());
    flushDestroyed();
    objects_.clear();
    byName_.clear();
    byTag_.clear();
    // While the context still stands: a restored value may hold references into it.
    for (auto& reset : endResets()) reset();
}

// One list for the whole process, shared by every World and built on first use. A reset stays
// registered after it has run, so it runs again as each later World ends and must stand being
// repeated.
std::vector<std::function<void()>>& World::endResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void World::onEveryEnd(std::function<void()> reset) { endResets().push_back(std::move(reset)); }

Random& World::random() { return Random::global(); }

// ---------------------------------------------------------------------------------------------
// The frame. This is the one place the order is written down:
//   input -> onStart for new components -> onUpdate -> sequences due -> physics steps at a fixed
//   50 Hz, each followed by its contact callbacks -> onLateUpdate -> render -> end-of-frame
//   sequences -> queued destruction (and a pending scene switch).
// ---------------------------------------------------------------------------------------------
void World::frame(double dt) {
    inFrame_ = true;
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    // The cap applies before the scale and only to scaled time. With a maximum of 0.1 and a time
    // scale of 0.5, a dt of 0.4 moves time by 0.05 while unscaledTime moves by the full 0.4.
    double scaled = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    time_.time += scaled;
    time_.unscaledTime += dt;

    phase(FramePhase::Input);
    if (onPollInput) onPollInput();
    input_->newFrame();
    if (onBeforeFrame) onBeforeFrame();

    phase(FramePhase::Start);
    applyPending();
    runStarts();

    phase(FramePhase::Update);
    runHook(updaters_, &Component::onUpdate, &Component::noUpdate_);
    applyPending();

    phase(FramePhase::Sequences);
    runSequences(false);

    phase(FramePhase::Physics);
    // Frame time is saved up and spent in whole fixed steps. With a step of 0.02, a scaled frame
    // of 0.05 runs two steps and leaves 0.01 for the next frame; the 1e-9 lets a sum that rounding
    // left a hair short still count as a step.
    physicsAccumulator_ += scaled;
    int steps = 0;
    while (physicsAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < kMaxPhysicsSteps) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        // Code called from the step reads the fixed step as deltaTime; the frame's own value is
        // put back after the loop.
        time_.deltaTime = time_.fixedDeltaTime;
        physics_->step(static_cast<float>(time_.fixedDeltaTime));
        ++steps;
    }
    if (steps == kMaxPhysicsSteps) physicsAccumulator_ = 0;  // a stall: drop what we can't catch up
    time_.deltaTime = scaled;

    phase(FramePhase::LateUpdate);
    runHook(lateUpdaters_, &Component::onLateUpdate, &Component::noLateUpdate_);

    phase(FramePhase::Render);
    if (onRender) onRender();

    phase(FramePhase::EndOfFrame);
    runSequences(true);

    phase(FramePhase::Destroy);
    runDelayedDestroys();
    flushDestroyed();
    inFrame_ = false;
    scenes_->applyPendingSwitch();
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    // The newest object: it goes last in its lists.
    byName_[raw->name_].push_back(raw);
    byTag_[raw->tag_].push_back(raw);
    if (parent) raw->transform_.setParent(parent, false);
    return raw;
}

// Hands the component to its object and lists it by type. While a batch is open it is only noted
// in unwoken_ for endBatch. On an inactive object no callback runs until the object becomes active
// and wake reaches it.
void World::attachComponent(GameObject* obj, std::unique_ptr<Component> c, std::type_index type,
                            const char* typeName) {
    Component* raw = c.get();
    raw->bindHandle(context_->handles());
    raw->object_ = obj;
    raw->typeName_ = typeName;
    obj->components_.push_back(std::move(c));
    byType_[type].push_back(raw);
    if (batchDepth_ > 0) {
        unwoken_.push_back(raw);
        return;
    }
    if (obj->activeInHierarchy()) wakeComponent(raw);
}

// Can be called repeatedly: created_ lets onCreate run once in a component's life, and
// enabledCalled_ keeps onEnable and onDisable paired. onCreate runs even for a disabled component,
// which then gets onEnable only when it is switched on.
void World::wakeComponent(Component* c) {
    if (c->destroying_) return;
    if (!c->created_) {
        c->created_ = true;
        c->onCreate();
        // Queued after onCreate returns, so a component that onCreate attaches and wakes at once
        // comes earlier in the start order.
        pendingStart_.push_back(c);
    }
    // onCreate may have switched the object off or destroyed it.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroying_ && c->object_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
    }
}

// Wakes an object's own components before those of its children, all the way down.
void World::wake(GameObject* obj) {
    // Components may add components while waking; walk by index.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        // A callback may have switched the object off, in which case the rest of it and its
        // children must stay asleep.
        if (!obj->activeInHierarchy()) return;
        wakeComponent(obj->components_[i].get());
    }
    std::vector<GameObject*> children = obj->transform_.children_;
    for (GameObject* ch : children)
        if (ch->active_ && !ch->destroying_ && ch->activeInHierarchy()) wake(ch);
}

// Undoes wake for a whole subtree. created_ stays set, so a later wake calls onEnable again but
// not onCreate.
void World::sleep(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        // Done even when the component is disabled, since startSequence asks only that the object
        // be active.
        stopSequencesOf(c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    std::vector<GameObject*> children = obj->transform_.children_;
    for (GameObject* ch : children)
        if (ch->active_) sleep(ch);
}

// wasActive is the state in the hierarchy before the change. Under an inactive parent, flipping an
// object's own switch leaves that state alone, so no callbacks run.
void World::objectActivationChanged(GameObject* obj, bool wasActive) {
    bool now = obj->activeInHierarchy();
    if (wasActive == now) return;
    if (batchDepth_ > 0) return;  // the batch wakes whatever is active when it closes
    if (now)
        wake(obj);
    else
        sleep(obj);
}

// A component not yet created is left to wakeComponent, which reads enabled_ itself. Unlike sleep,
// disabling a single component here does not cancel its sequences.
void World::componentEnabledChanged(Component* c) {
    if (batchDepth_ > 0 || !c->created_) return;
    if (c->enabled_ && !c->enabledCalled_ && c->object_->activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->onEnable();
    } else if (!c->enabled_ && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
    if (--batchDepth_ > 0) return;
    std::vector<Component*> batch;
    // Taken out first, so a batch opened by a waking component collects into its own empty list.
    batch.swap(unwoken_);
    // The batch is walked while its components wake: what they ask for that would free objects
    // (a scene load) waits until the walk is over.
    bool outer = !endingBatch_;
    endingBatch_ = true;
    for (Component* c : batch)
        if (!c->destroying_ && c->object_->activeInHierarchy()) wakeComponent(c);
    if (outer) endingBatch_ = false;
}

bool World::usable(Component* c, bool includeInactive) {
    if (c->destroying_) return false;
    if (includeInactive) return true;
    return c->enabled_ && c->object_->activeInHierarchy();
}

// Calls one hook on each active and enabled component in the list. A component whose flag reads
// true after the call is taken off the list, and since runStarts lists a component just once,
// nothing here puts it back.
void World::runHook(std::vector<Component*>& list, void (Component::*hook)(), bool Component::*none) {
    bool found = false;
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c->isActiveAndEnabled()) continue;
        (c->*hook)();
        found |= c->*none;
    }
    if (found)
        list.erase(std::remove_if(list.begin(), list.end(), [none](Component* c) { return c->*none; }),
                   list.end());
}

void World::applyPending() {
    // Nothing to merge: new components wait in pendingStart_ and join the update list after their
    // onStart. Kept as a named step so the frame order reads as documented.
}

// Calls onStart once for each created component that is active and enabled. One that isn't yet
// stays in pendingStart_ and is tried again every frame.
void World::runStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Swapped out, so components created during onStart go to the emptied list and start next
    // frame.
    batch.swap(pendingStart_);
    std::vector<Component*> waiting;
    for (Component* c : batch) {
        if (c->destroying_) continue;
        if (!c->isActiveAndEnabled()) {
            waiting.push_back(c);
            continue;
        }
        c->started_ = true;
        c->onStart();
        updaters_.push_back(c);
        lateUpdaters_.push_back(c);
    }
    // Components added during these onStart calls went to pendingStart_; keep both.
    waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(waiting);
}

// Queues the object for the next flush; null and repeated calls are ignored. With a delay the
// object is not marked, so it can still be found until it is due. A delay of 2.5 asked for at time
// 10 falls due in the first frame whose scaled time reaches 12.5.
void World::destroy(GameObject* obj, double delaySeconds) {
    if (!obj || obj->destroying_) return;
    if (delaySeconds > 0) {
        delayedDestroys_.emplace(time_.time + delaySeconds, Ref<GameObject>(obj));
        return;
    }
    obj->destroying_ = true;
    destroyQueue_.push_back(obj);
}

void World::destroy(Component* c) {
    if (!c || c->destroying_) return;
    c->destroying_ = true;
    componentDestroyQueue_.push_back(c);
}

void World::runDelayedDestroys() {
    while (!delayedDestroys_.empty() && delayedDestroys_.begin()->first <= time_.time) {
        Ref<GameObject> r = delayedDestroys_.begin()->second;
        delayedDestroys_.erase(delayedDestroys_.begin());
        if (GameObject* o = r.get()) destroy(o);
    }
}

// Tears down but frees nothing; flushDestroyed does that afterwards. An active subtree gets
// onDisable throughout first, then onDestroy runs from the parent down.
void World::destroyNow(GameObject* obj) {
    // onDisable and onDestroy for the object and everything below it, then detach. An object can be
    // reached twice in one flush (queued itself and below a queued parent): it is torn down once.
    if (obj->tornDown_) return;
    obj->tornDown_ = true;
    if (obj->activeInHierarchy()) sleep(obj);
    obj->destroying_ = true;
    for (auto& c : obj->components_) {
        stopSequencesOf(c.get());
        c->destroying_ = true;
        deliverDestroy(c.get());
    }
    std::vector<GameObject*> children = obj->transform_.children_;
    for (GameObject* ch : children) destroyNow(ch);
}

void World::destroyComponentNow(Component* c) {
    stopSequencesOf(c);
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
    }
    deliverDestroy(c);
}

void World::deliverDestroy(Component* c) {
    // Once per component, and only for one that was created.
    if (!c->created_ || c->destroyCalled_) return;
    c->destroyCalled_ = true;
    c->onDestroy();
}

// Works in two passes: first the callbacks run while every dead object is still in memory, then
// the pointers to the dead are removed from each list and the memory is freed. Freeing inside the
// first loop would leave those lists dangling while onDestroy code still runs.
void World::flushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    std::vector<GameObject*> deadObjects;
    std::vector<Component*> deadComponents;
    // onDestroy may destroy more; keep going until the queues are dry.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* o : objs) {
            if (o->tornDown_) continue;  // went with a parent queued before it
            destroyNow(o);
            // Collect the whole subtree.
            std::vector<GameObject*> stack{o};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                deadObjects.push_back(g);
                for (auto& c : g->components_) deadComponents.push_back(c.get());
                for (GameObject* ch : g->transform_.children_) stack.push_back(ch);
            }
        }
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (c->object_->destroying_) continue;  // goes with its object
            destroyComponentNow(c);
            deadComponents.push_back(c);
        }
    }
    std::unordered_set<const void*> dead(deadComponents.begin(), deadComponents.end());
    auto isDead = [&](Component* c) { return dead.count(c) != 0; };
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), isDead), updaters_.end());
    lateUpdaters_.erase(std::remove_if(lateUpdaters_.begin(), lateUpdaters_.end(), isDead),
                        lateUpdaters_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), isDead),
                        pendingStart_.end());
    unwoken_.erase(std::remove_if(unwoken_.begin(), unwoken_.end(), isDead), unwoken_.end());
    for (auto& [type, list] : byType_) list.erase(std::remove_if(list.begin(), list.end(), isDead), list.end());

    // Free lone components now; whole objects below.
    std::unordered_set<const void*> deadObj(deadObjects.begin(), deadObjects.end());
    for (Component* c : deadComponents) {
        GameObject* o = c->object_;
        if (deadObj.count(o)) continue;
        auto& v = o->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
    }
    for (GameObject* o : deadObjects) {
        GameObject* p = o->transform_.parent_;
        // Only a parent that lives on needs its child list mended.
        if (p && !deadObj.count(p)) {
            auto& sib = p->transform_.children_;
            sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        }
    }
    // Must come before objects_ lets go, since the names, tags and serials are read from the dead
    // objects.
    dropFromIndex(byName_, deadObjects, deadObj, &GameObject::name_);
    dropFromIndex(byTag_, deadObjects, deadObj, &GameObject::tag_);
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](auto& p) { return deadObj.count(p.get()) != 0; }),
                   objects_.end());
}

void World::setSceneNumber(GameObject* obj, int number) { obj->sceneNumber_ = number; }

// Destroys the roots and, through them, everything below. persistent_ is read on roots alone, so a
// persistent child goes with its parent. The objects are freed before this returns, not at the end
// of the frame.
void World::destroyScene(bool keepPersistent) {
    for (auto& o : objects_) {
        if (o->transform_.parent_) continue;
        if (keepPersistent && o->persistent_) continue;
        destroy(o.get());
    }
    flushDestroyed();
}

// ---------------------------------------------------------------------------------------------
// Finding

const std::vector<GameObject*>* World::lookup(const ObjectIndex& index, std::string_view key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &it->second;
}

namespace {
// Objects are made in the order of their serials, so a list in creation order is sorted by serial.
bool madeBefore(const GameObject* a, const GameObject* b) {
    return a->serial() < b->serial();
}

void eraseFromList(std::vector<GameObject*>& list, GameObject* obj) {
    auto at = std::lower_bound(list.begin(), list.end(), obj, madeBefore);
    if (at != list.end() && *at == obj) list.erase(at);
}
}  // namespace

// Inserts by serial, not at the end, so lists stay in creation order: moving serial 5 into a list
// of 3 and 9 gives 3, 5, 9. The binary searches and the oldest-first answers of the find methods
// depend on this.
void World::moveInIndex(ObjectIndex& index, GameObject* obj, const std::string& from, std::string_view to) {
    auto it = index.find(from);
    if (it != index.end()) {
        eraseFromList(it->second, obj);
        if (it->second.empty()) index.erase(it);
    }
    auto target = index.find(to);
    if (target == index.end()) target = index.emplace(std::string(to), std::vector<GameObject*>{}).first;
    auto& list = target->second;
    list.insert(std::lower_bound(list.begin(), list.end(), obj, madeBefore), obj);
}

void World::dropFromIndex(ObjectIndex& index, const std::vector<GameObject*>& dead,
                          const std::unordered_set<const void*>& deadSet,
                          const std::string GameObject::*key) {
    // The keys are views of the dead objects' own strings, so those objects must still be alive
    // here.
    std::unordered_map<std::string_view, std::vector<GameObject*>> byKey;
    for (GameObject* o : dead) byKey[o->*key].push_back(o);
    for (auto& [k, going] : byKey) {
        auto it = index.find(k);
        if (it == index.end()) continue;
        // Losing 3 out of 100 gives 48, below 100, so each is searched for; losing 10 gives 160,
        // so the list is swept.
        auto& list = it->second;
        // A few leaving a long list are found by their serials; a list that loses many of its
        // objects (a scene unloading) is swept once.
        if (going.size() * 16 < list.size())
            for (GameObject* o : going) eraseFromList(list, o);
        else
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](GameObject* o) { return deadSet.count(o) != 0; }),
                       list.end());
        if (list.empty()) index.erase(it);
    }
}

// Call it before name_ changes, because name_ is the key the object is still filed under.
void World::objectRenamed(GameObject* obj, std::string_view to) {
    moveInIndex(byName_, obj, obj->name_, to);
}

void World::objectRetagged(GameObject* obj, std::string_view to) {
    moveInIndex(byTag_, obj, obj->tag_, to);
}

// Looks among the roots named by the first part of the path, then follows the rest below each
// until one leads to an active object. For "Door/Handle" first is "Door", and substr from 5 leaves
// "Handle".
GameObject* World::find(std::string_view path) const {
    std::string_view first = path.substr(0, path.find('/'));
    const std::vector<GameObject*>* named = lookup(byName_, first);
    if (!named) return nullptr;
    for (GameObject* o : *named) {
        if (o->destroying_ || o->transform_.parent_) continue;
        if (!o->activeInHierarchy()) continue;
        if (first.size() == path.size()) return o;
        GameObject* g = o->transform_.find(path.substr(first.size() + 1));
        if (g && g->activeInHierarchy()) return g;
    }
    // A plain name also matches any active object at any depth, like a scene-wide search.
    if (first.size() == path.size())
        for (GameObject* o : *named)
            if (!o->destroying_ && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    if (const std::vector<GameObject*>* tagged = lookup(byTag_, tag))
        for (GameObject* o : *tagged)
            if (!o->destroying_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (const std::vector<GameObject*>* tagged = lookup(byTag_, tag))
        for (GameObject* o : *tagged)
            if (!o->destroying_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Sequences

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept {
    detail::SequenceState* s = h.promise().state;
    if (!s) return;
    const Time& t = s->world->time();
    // Remembers the coroutine that is actually waiting, which need not be the root; runSequences
    // resumes this one.
    s->leaf = h;
    s->wait = kind;
    s->suspendFrame = t.frameCount;
    if (kind == WaitKind::Scaled) s->wakeAt = t.time + seconds;
    if (kind == WaitKind::Real) s->wakeAt = t.unscaledTime + seconds;
}

// Takes over the coroutine and runs it up to its first wait before returning. An invalid sequence,
// or an owner that is missing, being destroyed or inactive, gives 0 and nothing runs.
SequenceId World::startSequence(Component* owner, Sequence seq) {
    if (!seq.valid() || !owner || owner->destroying_ || !owner->object_->activeInHierarchy()) return 0;
    auto state = std::make_unique<detail::SequenceState>();
    state->world = this;
    state->owner = owner;
    state->id = nextSequenceId_++;
    Sequence::Handle root = seq.release();
    root.promise().state = state.get();
    state->leaf = root;
    detail::SequenceState* s = state.get();
    sequences_.push_back({std::move(state), root});
    // Runs now, up to its first wait.
    detail::SequenceState* outer = runningSequence_;
    runningSequence_ = s;
    s->leaf.resume();
    runningSequence_ = outer;
    // Read before the sweep, which frees the state if the sequence has already finished.
    SequenceId id = s->id;
    // Erasing during runSequences would shift the entries it is walking; it sweeps when it is
    // done.
    if (!iteratingSequences_) sweepSequences();
    return id;
}

void World::stopSequence(SequenceId id) {
    for (auto& e : sequences_)
        if (e.state->id == id) e.state->cancelled = true;
    // A coroutine must not be destroyed while it is executing, so a stop from inside one only
    // marks it and a later sweep removes it.
    if (!iteratingSequences_ && !runningSequence_) sweepSequences();
}

void World::stopSequencesOf(const Component* owner) {
    bool any = false;
    for (auto& e : sequences_)
        if (e.state->owner == owner && !e.state->done) e.state->cancelled = any = true;
    if (any && !iteratingSequences_ && !runningSequence_) sweepSequences();
}

// Destroying the root frees its coroutine frame and runs the destructors of its locals. The
// entries go only afterwards, so the shared state still exists while those destructors run.
void World::sweepSequences() {
    auto finished = [](SequenceEntry& e) { return e.state->done || e.state->cancelled; };
    for (auto& e : sequences_)
        if (finished(e) && e.root) {
            e.root.destroy();
            e.root = {};
        }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), finished), sequences_.end());
}

// Resumes what is due, at most once per sequence and pass. The count is fixed on entry; a sequence
// started meanwhile has already run to its first wait.
void World::runSequences(bool endOfFramePass) {
    iteratingSequences_ = true;
    const uint64_t frame = time_.frameCount;
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        detail::SequenceState* s = sequences_[i].state.get();
        if (s->done || s->cancelled) continue;
        bool due = false;
        if (endOfFramePass) {
            // No frame check here, so a wait taken earlier in this frame ends in this frame's
            // pass.
            due = s->wait == WaitKind::EndOfFrame;
        } else {
            switch (s->wait) {
                // The frame test makes even a zero wait last until the next frame: taken in frame
                // 10, it ends in frame 11.
                case WaitKind::Scaled: due = s->suspendFrame < frame && time_.time >= s->wakeAt; break;
                case WaitKind::Real: due = s->suspendFrame < frame && time_.unscaledTime >= s->wakeAt; break;
                case WaitKind::NextFrame: due = s->suspendFrame < frame; break;
                default: break;
            }
        }
        if (!due) continue;
        s->wait = WaitKind::None;
        runningSequence_ = s;
        s->leaf.resume();
        runningSequence_ = nullptr;
        // An end-of-frame wait taken during this pass belongs to the next frame's pass.
        if (endOfFramePass && s->wait == WaitKind::EndOfFrame) s->suspendFrame = frame;
    }
    iteratingSequences_ = false;
    sweepSequences();
}

}  // namespace engine

namespace engine {

GameObject* World::instantiate(const TemplateRef& tpl) {
    return instantiateImpl(tpl, nullptr, nullptr, nullptr);
}

GameObject* World::instantiate(const TemplateRef& tpl, Vec3 position, float rotation, GameObject* parent) {
    return instantiateImpl(tpl, &position, &rotation, parent);
}

// Builds one object tree from a template found by name. An unknown name is logged and gives null;
// errors met while building are logged too, but the first root that was built is still returned.
GameObject* World::instantiateImpl(const TemplateRef& tpl, const Vec3* position, const float* rotation,
                                   GameObject* parent) {
    const TemplateLibrary::Entry* e = templates_->find(tpl.name);
    if (!e) {
        logError("no template named \"" + tpl.name + "\"");
        return nullptr;
    }
    std::vector<std::string> errors;
    nlohmann::json list = nlohmann::json::array({e->object});
    auto roots = ObjectBuilder::build(*this, list, e->file, "", true, scenes_->activeScene(), errors, parent,
                                      position, rotation);
    for (auto& err : errors) logError(err);
    return roots.empty() ? nullptr : roots[0];
}

}  // namespace engine
