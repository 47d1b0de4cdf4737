// The frame order, the component lifecycle, queued creation and destruction, handles and finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

using namespace engine;

namespace {

// Runs a World and compares what its component hooks wrote down with an exact list. Hooks write
// through note() into the vector g_events points at, which is the Events fixture's own vector for
// the length of one test. In that fixture make() builds an object carrying a Recorder, and take()
// hands over the entries so far and empties the list, so the next comparison sees just what came
// after. Tests without the fixture build their own World and check a private log, handles,
// searches or transforms.
std::vector<std::string>* g_events = nullptr;
void note(const std::string& s) {
    if (g_events) g_events->push_back(s);
}

struct Recorder : Component {
    std::string id = "?";
    void onCreate() override { note(id + ".create"); }
    void onEnable() override { note(id + ".enable"); }
    void onStart() override { note(id + ".start"); }
    void onUpdate() override { note(id + ".update"); }
    void onLateUpdate() override { note(id + ".late"); }
    void onDisable() override { note(id + ".disable"); }
    void onDestroy() override { note(id + ".destroy"); }
};

struct Events : ::testing::Test {
    std::vector<std::string> events;
    World world;
    void SetUp() override { g_events = &events; }
    // The world member is destroyed after this, so a hook that runs during its destruction finds a
    // null pointer and writes nothing.
    void TearDown() override { g_events = nullptr; }
    Recorder* make(const std::string& id, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(id, parent);
        auto* r = new Recorder;  // id must be set before onCreate runs
        r->id = id;
        // The object owns the component from here on and r is a plain pointer into it, good until
        // the component is destroyed. On an active object the create and enable entries are
        // written before this call returns.
        o->addComponent(std::unique_ptr<Component>(r), "Recorder");
        return r;
    }
    std::vector<std::string> take() {
        auto e = events;
        events.clear();
        return e;
    }
};

}  // namespace

TEST_F(Events, FramePhasesRunInTheDocumentedOrder) {
    std::vector<FramePhase> phases;
    world.onPhase = [&](FramePhase p) { phases.push_back(p); };
    world.frame(1.0 / 60);
    // Comparing the whole list also catches a phase that is announced twice or left out.
    std::vector<FramePhase> expected = {FramePhase::Input,   FramePhase::Start,      FramePhase::Update,
                                        FramePhase::Sequences, FramePhase::Physics, FramePhase::LateUpdate,
                                        FramePhase::Render,  FramePhase::EndOfFrame, FramePhase::Destroy};
    EXPECT_EQ(phases, expected);
}

TEST(FrameOrder, EachHookRunsInItsPhase) {
    // One object whose hooks, sequences and contacts write down the phase they ran in.
    static const char* names[] = {"input", "start", "update", "sequences", "physics", "late", "render", "eof",
                                  "destroy"};
    struct Probe : Component {
        std::vector<std::string>* log = nullptr;
        const FramePhase* now = nullptr;
        // The phase's numeric value indexes names, so that table must keep the order of the enum.
        // It is static because a local class cannot use the function's ordinary locals.
        void note(const std::string& what) { log->push_back(what + "@" + names[static_cast<int>(*now)]); }
        // Started in the first frame. The first wait ends in the second frame's sequences phase,
        // and the second wait ends later in that same frame.
        Sequence waits() {
            co_await nextFrame();
            note("sequence");
            co_await endOfFrame();
            note("end-of-frame sequence");
        }
        void onStart() override {
            note("start");
            startSequence(waits());
        }
        void onUpdate() override { note("update"); }
        // Stays false for the first frame so that the probe lives to see the second, whose log is
        // the one compared.
        bool leave = false;
        void onLateUpdate() override {
            note("late");
            if (leave) world().destroy(&gameObject());  // queued: goes at the end of the frame
        }
        void onContactBegin(Collider&) override { note("contact"); }
        void onDestroy() override { note("destroy"); }
    };
    World world;
    std::vector<std::string> log;
    FramePhase now = FramePhase::Input;
    world.onPhase = [&](FramePhase p) { now = p; };
    // When the second frame begins, now still holds Destroy from the first. Reading "input
    // hook@input" therefore shows that the phase is announced before this callback runs.
    world.onBeforeFrame = [&] { log.push_back(std::string("input hook@") + names[static_cast<int>(now)]); };
    world.onRender = [&] { log.push_back(std::string("render hook@") + names[static_cast<int>(now)]); };
    GameObject* o = world.createObject("probe");
    o->addComponent<Collider>();
    auto* probe = o->addComponent<Probe>();
    // Setting the pointers after addComponent is early enough, because Probe overrides neither
    // onCreate nor onEnable and its other hooks wait for a frame.
    probe->log = &log;
    probe->now = &now;
    // Both objects stay where they were created, so their colliders overlap and the first physics
    // step reports a contact.
    world.createObject("other")->addComponent<Collider>();
    world.frame(1.0 / 60);  // no physics step yet: 1/60 s is short of the 50 Hz step
    log.clear();
    probe->leave = true;
    // Two frames add up to about 0.033 s, past one 0.02 s physics step but short of a second, so
    // the contact shows up in this frame.
    world.frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"input hook@input", "update@update", "sequence@sequences",
                                             "contact@physics", "late@late", "render hook@render",
                                             "end-of-frame sequence@eof", "destroy@destroy"}));
}

TEST_F(Events, LifecycleOrderAcrossFrames) {
    make("a");
    // Create and enable come from make() itself, while start waits for the first frame and is not
    // repeated in the second.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.create", "a.enable"}));
    world.frame(0.016);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.update", "a.late"}));
    world.frame(0.016);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "a.late"}));
}

TEST_F(Events, ComponentsWithOnlyOneOfTheTwoUpdateHooksKeepItInOrder) {
    // The World stops calling a hook a component turned out not to have; the others must keep
    // theirs, every frame, in creation order, and a component switched off meanwhile gets its hook
    // back when switched on again.
    struct LateOnly : Component {
        std::string id;
        void onLateUpdate() override { note(id + ".late"); }
    };
    struct UpdateOnly : Component {
        std::string id;
        void onUpdate() override { note(id + ".update"); }
    };
    auto* late = world.createObject("late")->addComponent<LateOnly>();
    late->id = "l";
    make("a");
    auto* upd = world.createObject("upd")->addComponent<UpdateOnly>();
    upd->id = "u";
    // A component without overrides must add nothing to the list and disturb nobody else's place
    // in it.
    world.createObject("quiet")->addComponent<Component>();
    take();
    world.frame(0.016);
    // All updates come before the late updates, and each phase keeps creation order: l was made
    // before a, so l.late precedes a.late.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "a.update", "u.update", "l.late", "a.late"}));
    upd->setEnabled(false);
    world.frame(0.016);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "l.late", "a.late"}));
    upd->setEnabled(true);
    world.frame(0.016);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.update", "u.update", "l.late", "a.late"}));
}

TEST_F(Events, ObjectsCreatedDuringUpdateStartNextFrameAndDestroyedOnesLeaveAtFrameEnd) {
    struct Spawner : Component {
        Events* t = nullptr;
        int frames = 0;
        void onUpdate() override {
            // Runs in the middle of the world's update pass, so the set of components grows while
            // updates are still being called. The counter limits this to the first frame.
            if (++frames == 1) t->make("child");
        }
    };
    struct Killer : Component {
        Ref<GameObject> victim;
        void onUpdate() override {
            // In the second frame the handle is empty, so the victim is not asked to go twice.
            if (GameObject* v = victim.get()) {
                world().destroy(v);
                // Still readable until the end of the frame.
                note(std::string("victim alive: ") + (victim ? "yes" : "no"));
            }
        }
    };
    auto* s = world.createObject("spawner")->addComponent<Spawner>();
    s->t = this;
    Recorder* victim = make("victim");
    Ref<GameObject> vref(&victim->gameObject());
    // The killer is created after the victim, so the victim still gets its own update in the frame
    // that ends it.
    world.createObject("killer")->addComponent<Killer>()->victim = vref;
    world.frame(0.016);
    auto e = take();
    // The child is woken at once but neither starts nor updates in the frame it was made.
    auto pos = [&](const std::string& s) { return std::find(e.begin(), e.end(), s) - e.begin(); };
    EXPECT_LT(pos("child.create"), static_cast<long>(e.size()));
    EXPECT_EQ(std::count(e.begin(), e.end(), "child.update"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "victim alive: yes"), 1);
    EXPECT_LT(pos("victim.late"), pos("victim.disable"));  // destroyed after late update
    EXPECT_LT(pos("victim.disable"), pos("victim.destroy"));
    EXPECT_FALSE(vref);
    world.frame(0.016);
    e = take();
    // Starts run ahead of updates and the child is the one component still waiting for its start,
    // so it heads the list.
    EXPECT_EQ(e[0], "child.start");
}

TEST_F(Events, InactiveObjectsWakeOnActivationAndChildrenFollowParents) {
    Recorder* parent = make("p");
    Recorder* child = make("c", &parent->gameObject());
    take();
    parent->gameObject().setActive(false);
    // Deactivation reaches the hooks at once, without a frame, and goes from parent to child.
    EXPECT_EQ(take(), (std::vector<std::string>{"p.disable", "c.disable"}));
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    // The child's own flag is untouched by its parent's, which is how it comes back when the
    // parent is switched on again.
    EXPECT_TRUE(child->gameObject().activeSelf());
    // A component added to an inactive object is not created until the object is active.
    Recorder* late = make("late", &child->gameObject());
    EXPECT_TRUE(take().empty());
    parent->gameObject().setActive(true);
    // p and c were created earlier and just get enable, while late gets its postponed create
    // first.
    EXPECT_EQ(take(), (std::vector<std::string>{"p.enable", "c.enable", "late.create", "late.enable"}));
    (void)late;
}

TEST_F(Events, DestroyingAParentTakesItsChildrenAndEmptiesTheirHandles) {
    Recorder* parent = make("p");
    Recorder* child = make("c", &parent->gameObject());
    Ref<Recorder> cref(child);
    world.destroy(&parent->gameObject());
    // destroy() queues the request, and this carries it out without running a frame.
    world.flushDestroyed();
    EXPECT_FALSE(cref);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Events, EachComponentHearsOnDestroyOnceHoweverItsEndWasAskedFor) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing, so the world and
        // both recorders come in as arguments.
        void (*ask)(World&, Recorder* parent, Recorder* child);
    } cases[] = {
        {"child, then its parent",
         [](World& w, Recorder* p, Recorder* c) {
             w.destroy(&c->gameObject());
             w.destroy(&p->gameObject());
         }},
        {"parent, then its child",
         [](World& w, Recorder* p, Recorder* c) {
             w.destroy(&p->gameObject());
             w.destroy(&c->gameObject());
         }},
        {"the child's component, then its object",
         [](World& w, Recorder* p, Recorder* c) {
             // Ends the component alone. Its object stays until the parent takes it along, and by
             // then there must be no second onDestroy to deliver.
             w.destroy(c);
             w.destroy(&p->gameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder* parent = make("p");
        Recorder* child = make("c", &parent->gameObject());
        take();
        c.ask(world, parent, child);
        world.flushDestroyed();
        std::vector<std::string> e = take();
        EXPECT_EQ(std::count(e.begin(), e.end(), "c.destroy"), 1);
        EXPECT_EQ(std::count(e.begin(), e.end(), "p.destroy"), 1);
        // The cases share one World, so this also shows that the next one starts from an empty
        // world.
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

TEST_F(Events, OnDestroyThatEndsAnotherObjectsComponentLaterStillDeliversOnce) {
    struct Chain : Component {
        Ref<GameObject> next;
        void onDestroy() override {
            note("chain.destroy");
            // Called from inside flushDestroyed(), so a new request arrives while the queue is
            // being worked through.
            if (next) world().destroy(next.get());
        }
    };
    Recorder* victim = make("v");
    Chain* chain = world.createObject("first")->addComponent<Chain>();
    chain->next = &victim->gameObject();
    take();
    // The victim's component goes alone first; its object follows from another component's onDestroy.
    world.destroy(victim);
    world.destroy(chain);
    world.flushDestroyed();
    std::vector<std::string> e = take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "v.destroy"), 1);
}

TEST_F(Events, DelayedDestroyUsesScaledTime) {
    GameObject* o = world.createObject("o");
    Ref<GameObject> r(o);
    world.destroy(o, 0.5);
    world.time().timeScale = 0;
    // Sixty frames of 0.1 s are 6 s unscaled, far past the 0.5 s delay, but at scale 0 none of it
    // counts.
    for (int i = 0; i < 60; ++i) world.frame(0.1);
    EXPECT_TRUE(r);
    world.time().timeScale = 1;
    // Six frames give 0.6 scaled seconds, one frame more than the delay needs, so rounding in the
    // sum does not decide the result.
    for (int i = 0; i < 6; ++i) world.frame(0.1);
    EXPECT_FALSE(r);
}

TEST(Handles, AReusedSlotDoesNotRevive) {
    World world;
    GameObject* a = world.createObject("a");
    Ref<GameObject> ra(a);
    world.destroy(a);
    world.flushDestroyed();
    GameObject* b = world.createObject("b");  // likely takes a's slot
    // The old handle has to stay empty even if b now sits in the slot it referred to, while a new
    // handle to b resolves.
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST(Finding, ByNameTagAndTypeSkipInactiveUnlessAsked) {
    struct Marker : Component {};
    World world;
    GameObject* a = world.createObject("Alpha");
    a->setTag("Star");
    a->addComponent<Marker>();
    GameObject* b = world.createObject("Beta", a);
    b->addComponent<Marker>();
    GameObject* c = world.createObject("Gamma");
    c->addComponent<Marker>();
    c->setActive(false);

    EXPECT_EQ(world.find("Alpha"), a);
    EXPECT_EQ(world.find("Alpha/Beta"), b);
    // A bare name also finds an object that has a parent, so the path form is not required for
    // children.
    EXPECT_EQ(world.find("Beta"), b);
    EXPECT_EQ(world.find("Gamma"), nullptr);
    EXPECT_EQ(world.findWithTag("Star"), a);
    EXPECT_EQ(world.findAll<Marker>().size(), 2u);
    EXPECT_EQ(world.findAll<Marker>(true).size(), 3u);
    EXPECT_EQ(world.findFirst<Marker>(), a->getComponent<Marker>());
    world.destroy(a);
    world.flushDestroyed();
    // Beta went with its parent Alpha. What remains is Gamma's marker, counted because inactive
    // objects were asked for.
    EXPECT_EQ(world.findAll<Marker>(true).size(), 1u);
}

TEST(Transforms, ParentingRotationAndRotateAround) {
    World world;
    GameObject* p = world.createObject("p");
    p->transform().setPosition(Vec3(10, 0, 0));
    p->transform().setRotation(90);
    GameObject* c = world.createObject("c");
    c->transform().setPosition(Vec3(10, 1, 0));
    c->transform().setParent(p);  // keeps its world position
    EXPECT_NEAR(c->transform().position().x, 10, 1e-4);
    EXPECT_NEAR(c->transform().position().y, 1, 1e-4);
    EXPECT_NEAR(c->transform().localPosition().x, 1, 1e-4);  // (0,1) seen from a parent turned 90°
    EXPECT_NEAR(c->transform().localPosition().y, 0, 1e-4);
    p->transform().setLocalScale(Vec3(2, 2, 1));
    // The local offset (1,0) doubles to (2,0), and the parent's 90° turn makes it (0,2), so the
    // child sits at (10,2).
    EXPECT_NEAR(c->transform().position().y, 2, 1e-4);
    EXPECT_NEAR(c->transform().up().y, 1, 1e-4);  // kept its world rotation when parented
    p->transform().setRotation(180);
    Vec2 up = c->transform().up();
    // The child kept world rotation 0 under a parent at 90°, so its local rotation is -90°. With
    // the parent at 180° it faces 90°, and up becomes (-1,0).
    EXPECT_NEAR(up.x, -1, 1e-4);
    EXPECT_NEAR(up.y, 0, 1e-4);

    GameObject* o = world.createObject("o");
    o->transform().setPosition(Vec3(1, 0, 0));
    o->transform().rotateAround({0, 0}, 90);
    EXPECT_NEAR(o->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(o->transform().position().y, 1, 1e-4);
    // rotateAround turns the object itself by the same angle as it moves it around the point.
    EXPECT_NEAR(o->transform().rotation(), 90, 1e-4);
    o->transform().setUp({1, 0});
    // Up along +x is a rotation of -90°, which leaves right pointing along -y.
    EXPECT_NEAR(o->transform().right().y, -1, 1e-4);
}
