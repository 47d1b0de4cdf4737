// Bodies, trigger contacts and their delivery, queries, layers and determinism of the physics bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "core/object_builder.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "physics/surface_collider.h"

using namespace engine;

namespace {

// Steps small worlds frame by frame and compares what physics reports with exact lists of strings,
// so both the content and the order of callbacks and query results are pinned. The fixture gives
// each circle a logger that writes to one shared log, and a step clears that log, runs a frame and
// hands back a copy. Queries are also asked between frames, straight after transforms change. The
// last tests hash a moving crowd to compare two runs, and cast rays at flat surfaces in 3D.
constexpr double kStep = 0.02;  // one frame of this length runs exactly one physics step

// Writes every contact callback of its object as "<object> <kind> <other object>".
struct ContactLog : Component {
    // Borrowed from the test. It has to be set before the first frame, since note() uses it
    // without a null check.
    std::vector<std::string>* log = nullptr;
    // Optional hook that lets a test change the world in the middle of delivery.
    std::function<void(Collider&)> onBegin;
    void note(const char* kind, Collider& other) {
        // Reading the other side's name catches a collider handed over after it was freed.
        log->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
    }
    void onContactBegin(Collider& o) override {
        // Logged before the hook runs, so the begin is on record even if the hook destroys the
        // other object.
        note("begin", o);
        if (onBegin) onBegin(o);
    }
    void onContactStay(Collider& o) override { note("stay", o); }
    void onContactEnd(Collider& o) override { note("end", o); }
};

// GoogleTest builds a new fixture for each test, so world and log start empty every time.
struct PhysicsWorld : ::testing::Test {
    World world;
    std::vector<std::string> log;

    // Builds a circle that reports to the shared log. The order of these calls is the creation
    // order that the expected lists follow. Without a body the object moves only when a test sets
    // its transform.
    GameObject* circle(const std::string& name, Vec2 at, float radius = 0.5f, bool body = false) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<Collider>()->setRadius(radius);
        if (body) o->addComponent<Rigidbody>();
        o->addComponent<ContactLog>()->log = &log;
        return o;
    }
    // Runs one frame and returns only its events. The result is a copy, so lists saved from
    // earlier steps survive the next clear.
    std::vector<std::string> step() {
        log.clear();
        world.frame(kStep);
        return log;
    }
    // Keeps the order of the query result, so comparing names also checks the sorting.
    std::vector<std::string> names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        return out;
    }
};

using Log = std::vector<std::string>;

}  // namespace

// Both radii are 0.5, so the pair touches while the centres are at most 1.0 apart.
TEST_F(PhysicsWorld, ContactsBeginStayAndEndAtStepBoundaries) {
    GameObject* a = circle("A", {0, 0});
    GameObject* b = circle("B", {3, 0});
    // Where B stands at each step, and what that step delivers. B jumps in and out between steps, so
    // the first overlap is a begin, later ones are stays, and the first step apart is an end.
    struct Case {
        float x;
        Log expected;
    } cases[] = {
        {3.0f, {}},
        {0.9f, {"A begin B", "B begin A"}},
        {0.5f, {"A stay B", "B stay A"}},
        {1.0f, {"A stay B", "B stay A"}},  // rims touching still count
        {5.0f, {"A end B", "B end A"}},
        {5.0f, {}},
        {0.0f, {"A begin B", "B begin A"}},
    };
    for (const Case& c : cases) {
        b->transform().setPosition(Vec2(c.x, 0));
        EXPECT_EQ(step(), c.expected) << "B at x = " << c.x;
    }
    // The last row leaves the two overlapping. A pair counts once although both sides get a
    // callback.
    EXPECT_EQ(world.physics().contactCount(), 1u);
    (void)a;
}

// Gate has no Rigidbody and still takes part in contacts. The radii add up to 1.0, so the first
// step, which ends at x = -1, already touches, and the contact ends at x = 2.
TEST_F(PhysicsWorld, MovingBodyTouchesWhereTheStepLeavesIt) {
    circle("Gate", {0, 0});
    GameObject* runner = circle("Runner", {-2, 0}, 0.5f, true);
    runner->getComponent<Rigidbody>()->setVelocity({50, 0});  // 1 unit per step
    std::vector<Log> perStep;
    for (int i = 0; i < 5; ++i) perStep.push_back(step());
    // x after each step: -1, 0, 1, 2, 3. Contacts are judged where the body ended up.
    EXPECT_EQ(perStep[0], (Log{"Gate begin Runner", "Runner begin Gate"}));
    EXPECT_EQ(perStep[1], (Log{"Gate stay Runner", "Runner stay Gate"}));
    EXPECT_EQ(perStep[2], (Log{"Gate stay Runner", "Runner stay Gate"}));
    EXPECT_EQ(perStep[3], (Log{"Gate end Runner", "Runner end Gate"}));
    EXPECT_TRUE(perStep[4].empty());
    EXPECT_NEAR(runner->transform().position().x, 3.0f, 1e-4f);
}

// P is older than Q, yet Q's end comes before P's begin: the kind of event sorts first, creation
// order after it. Within a pair the older object hears first.
TEST_F(PhysicsWorld, DeliveryOrderIsEndsThenBeginsThenStaysByCreationOrder) {
    GameObject* hub = circle("Hub", {0, 0}, 1.0f);
    GameObject* p = circle("P", {10, 0});
    GameObject* q = circle("Q", {0.5f, 0});
    GameObject* r = circle("R", {-0.8f, 0});
    // Sets up the contacts of Hub with Q and R; its events are not checked.
    step();
    // Q leaves, P arrives, R stays.
    q->transform().setPosition(Vec2(10, 10));
    // About 0.85 from Hub, within their reach of 1.5, but about 1.52 from R, beyond their reach of
    // 1.0, so P begins with Hub alone.
    p->transform().setPosition(Vec2(0.6f, 0.6f));
    EXPECT_EQ(step(), (Log{"Hub end Q", "Q end Hub", "Hub begin P", "P begin Hub", "Hub stay R", "R stay Hub"}));
    (void)hub, (void)r;
}

TEST_F(PhysicsWorld, ColliderThatLeavesTheWorldWhileTouching) {
    // The leaving side hears nothing; the other side hears the end once, with a collider it can still
    // read, whether a step runs before the object is freed or not.
    struct Case {
        const char* how;
        std::function<void(World&, GameObject*)> leave;
        // True runs a frame while the leaver is still waiting to be freed; false frees it first,
        // so the end must be reported afterwards.
        bool stepBeforeFree;
    } cases[] = {
        {"destroyed, step before freeing", [](World& w, GameObject* o) { w.destroy(o); }, true},
        {"destroyed, freed before any step", [](World& w, GameObject* o) { w.destroy(o); }, false},
        {"collider destroyed", [](World& w, GameObject* o) { w.destroy(o->getComponent<Collider>()); }, false},
        {"deactivated", [](World&, GameObject* o) { o->setActive(false); }, true},
        {"collider disabled", [](World&, GameObject* o) { o->getComponent<Collider>()->setEnabled(false); }, true},
        {"parent destroyed", [](World& w, GameObject* o) { w.destroy(o->transform().parent()); }, true},
    };
    for (const Case& c : cases) {
        // A world for each row, so no contact or pending destruction carries over.
        World w;
        Log events;
        // Both colliders are left at the origin and so overlap from the first frame.
        auto make = [&](const char* name, GameObject* parent) {
            GameObject* o = w.createObject(name, parent);
            o->addComponent<Collider>();
            o->addComponent<ContactLog>()->log = &events;
            return o;
        };
        make("S", nullptr);
        // Carries no collider or logger and adds nothing to the log; it is there for the row that
        // destroys the parent.
        GameObject* holder = w.createObject("Holder");
        GameObject* leaver = make("L", holder);
        w.frame(kStep);
        ASSERT_EQ(events, (Log{"S begin L", "L begin S"})) << c.how;
        // Drops the begins, so what follows holds only what leaving caused.
        events.clear();

        c.leave(w, leaver);
        if (c.stepBeforeFree) w.frame(kStep);
        // Frees whatever is still waiting. In the rows without a step this happens before physics
        // has had a chance to report the end.
        w.flushDestroyed();
        w.frame(kStep);
        // The second frame shows that the end is not delivered again.
        w.frame(kStep);
        EXPECT_EQ(events, (Log{"S end L"})) << c.how;
        EXPECT_EQ(w.physics().contactCount(), 0u) << c.how;
    }
}

// Switching off and on between two steps is not smoothed into a stay. A hears the old contact end
// and a new one begin, while B, the side that left, hears only the begin.
TEST_F(PhysicsWorld, ReactivatedColliderBeginsAgain) {
    circle("A", {0, 0});
    GameObject* b = circle("B", {0.2f, 0});
    step();
    b->setActive(false);
    b->setActive(true);
    EXPECT_EQ(step(), (Log{"A end B", "A begin B", "B begin A"}));
}

TEST_F(PhysicsWorld, PartnerDestroyedInBeginHearsNothingAndTheDestroyerHearsTheEnd) {
    GameObject* killer = circle("K", {0, 0});
    // A Ref turns false once its object is freed, so the last check can test it where a raw
    // pointer would dangle.
    Ref<GameObject> victim = circle("V", {0.3f, 0});
    GameObject* bystander = circle("X", {-0.3f, 0});
    killer->getComponent<ContactLog>()->onBegin = [&](Collider& other) {
        // K also begins with X, so the name check keeps the bystander alive.
        if (other.gameObject().name() == "V") world.destroy(&other.gameObject());
    };
    // K's begin with V destroys V: V hears nothing (not its begin, not its begin with X), and neither
    // does X about V. V is freed at the end of the frame, before the next step, so K hears the end
    // then.
    EXPECT_EQ(step(), (Log{"K begin V", "K begin X", "X begin K", "K end V"}));
    EXPECT_EQ(step(), (Log{"K stay X", "X stay K"}));
    EXPECT_FALSE(victim);
    (void)bystander;
}

TEST_F(PhysicsWorld, LayerMatrixDecidesWhichLayersMakeContacts) {
    // Index 0 belongs to "Default", so a new layer gets a positive one. Adding the same name again
    // returns the index it already has.
    int ghosts = Layers::add("Test Ghosts");
    ASSERT_GT(ghosts, 0);
    EXPECT_EQ(Layers::index("Test Ghosts"), ghosts);
    EXPECT_EQ(Layers::add("Test Ghosts"), ghosts);
    EXPECT_EQ(Layers::index("Default"), 0);
    EXPECT_GE(Layers::index("Territory Colliders"), 0);

    circle("A", {0, 0});
    GameObject* g = circle("G", {0.2f, 0});
    g->setLayer(ghosts);
    // The setting has no direction: it is written as (0, ghosts) and read back as (ghosts, 0).
    world.physics().setLayerCollision(0, ghosts, false);
    EXPECT_FALSE(world.physics().layersCollide(ghosts, 0));
    EXPECT_TRUE(step().empty());
    // Queries take a mask instead.
    EXPECT_EQ(names(world.physics().overlapCircle({0, 0}, 0.1f)), (std::vector<std::string>{"A", "G"}));
    // A mask holds one bit for each layer index, so this shift picks the ghosts alone.
    EXPECT_EQ(names(world.physics().overlapCircle({0, 0}, 0.1f, 1u << ghosts)), (std::vector<std::string>{"G"}));

    world.physics().setLayerCollision(ghosts, 0, true);
    // The circles never moved. Allowing the pair again is enough for a begin at the next step.
    EXPECT_EQ(step(), (Log{"A begin G", "G begin A"}));
    // Moving to another layer that may also touch A keeps the contact going, so a stay follows and
    // not an end with a new begin.
    g->setLayer(0);
    EXPECT_EQ(step(), (Log{"A stay G", "G stay A"}));
}

TEST_F(PhysicsWorld, SetRadiusTakesEffectAtOnce) {
    circle("A", {0, 0});
    GameObject* b = circle("B", {2, 0});
    EXPECT_TRUE(step().empty());
    auto* col = b->getComponent<Collider>();
    // With radius 1.6, B at x = 2 reaches back to 0.4 and covers the point 0.5, which is also A's
    // rim. The query finds both before any step has run.
    col->setRadius(1.6f);
    EXPECT_FLOAT_EQ(col->radius(), 1.6f);
    EXPECT_EQ(names(world.physics().overlapCircle({0.5f, 0}, 0)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(step(), (Log{"A begin B", "B begin A"}));
    // Scale grows the world radius, not the collider's own radius.
    col->setRadius(0.5f);
    // 0.5 times 3 gives 1.5, so B reaches back to 0.5 and just touches A. No step ran while the
    // radius was small and unscaled, so the contact never broke.
    b->transform().setLocalScale({3, 1, 1});
    EXPECT_FLOAT_EQ(col->worldRadius(), 1.5f);
    EXPECT_EQ(step(), (Log{"A stay B", "B stay A"}));
}

TEST_F(PhysicsWorld, OverlapQueriesReturnCreationOrderAndSkipWhatIsOff) {
    circle("far", {2, 0});
    circle("near", {0.2f, 0});
    // Spans x from -1 to 11, so it covers the origin although its centre is far away.
    circle("big", {5, 0}, 6.0f);
    circle("off", {0, 0})->getComponent<Collider>()->setEnabled(false);
    circle("asleep", {0, 0})->setActive(false);
    GameObject* doomed = circle("doomed", {0, 0});
    circle("centre", {0, 0});
    world.destroy(doomed);  // gone for queries from the call on

    auto& ph = world.physics();
    EXPECT_EQ(names(ph.overlapCircle({0, 0}, 2.0f)), (std::vector<std::string>{"far", "near", "big", "centre"}));
    EXPECT_EQ(names(ph.overlapCircle({0, 0}, 0.2f)), (std::vector<std::string>{"near", "big", "centre"}));
    // A radius of zero or less is the point itself; the rim counts.
    struct Case {
        Vec2 at;
        float radius;
        std::vector<std::string> expected;
    } cases[] = {
        {{0, 0}, 0.0f, {"near", "big", "centre"}},
        {{0, 0}, -1.0f, {"near", "big", "centre"}},
        {{2.5f, 0}, -1.0f, {"far", "big"}},
        {{-1.0f, 0}, 0.0f, {"big"}},
        {{-1.01f, 0}, -0.5f, {}},
    };
    // The points sit on rims on purpose: 2.5 is the right edge of "far", -1.0 the left edge of
    // "big", and -1.01 lies just outside everything.
    for (const Case& c : cases)
        EXPECT_EQ(names(ph.overlapCircle(c.at, c.radius)), c.expected) << c.at.x << " r " << c.radius;
    // "big" covers this point too; the collider created first is returned.
    EXPECT_EQ(ph.overlapPoint({2.5f, 0})->gameObject().name(), "far");
    EXPECT_EQ(ph.overlapPoint({-3, 0}), nullptr);
}

// No step runs between the move and the queries, so the query itself has to pick up the new
// position.
TEST_F(PhysicsWorld, QueriesSeeTransformsMovedSinceTheLastStep) {
    GameObject* a = circle("A", {0, 0});
    step();
    a->transform().setPosition(Vec2(10, 10));
    EXPECT_TRUE(world.physics().overlapCircle({0, 0}, 0.1f).empty());
    EXPECT_EQ(names(world.physics().overlapCircle({10, 10}, 0)), (std::vector<std::string>{"A"}));
}

TEST_F(PhysicsWorld, EachQuerySeesTheMovesSinceThePreviousQuery) {
    // Only moved bodies are synced before a query: a body must be heard again after each sync, a
    // parent's move must reach its children, and a body that leaves while waiting must be forgotten.
    GameObject* a = circle("A", {0, 0});
    GameObject* holder = world.createObject("Holder");
    GameObject* child = world.createObject("Child", holder);
    child->transform().setLocalPosition({1, 0, 0});
    child->addComponent<Collider>()->setRadius(0.5f);
    GameObject* b = circle("B", {5, 5});
    step();
    auto& ph = world.physics();
    auto at = [&](Vec2 p) { return names(ph.overlapCircle(p, 0)); };
    using Names = std::vector<std::string>;
    // Several moves in a row, because a body that is synced once and then no longer listened to
    // would pass with a single move.
    for (float x : {3.0f, 6.0f, 9.0f}) {
        a->transform().setPosition(Vec2(x, 0));
        EXPECT_EQ(at({x, 0}), Names{"A"}) << x;
    }
    holder->transform().setPosition(Vec2(0, 20));
    // The child was never touched itself: its local offset of 1 puts it at (1, 20) once the holder
    // is at (0, 20).
    EXPECT_EQ(at({1, 20}), Names{"Child"});
    EXPECT_EQ(at({1, 0}), Names{});
    b->transform().setPosition(Vec2(-5, -5));
    // B leaves while its move is still waiting to be synced.
    b->getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(at({-5, -5}), Names{});
    b->getComponent<Collider>()->setEnabled(true);
    // B returns at the place it was given before it was switched off, and the next move shows that
    // it is listened to again.
    EXPECT_EQ(at({-5, -5}), Names{"B"});
    b->transform().setPosition(Vec2(-7, -5));
    EXPECT_EQ(at({-7, -5}), Names{"B"});
    step();
    EXPECT_EQ(at({9, 0}), Names{"A"});
}

TEST_F(PhysicsWorld, AThinlyPeopledLayerIsQueriedLikeAnyOther) {
    // A few colliders on their own layer among a crowd: the query walks just those, and must still
    // see moves, layer changes and switched-off colliders exactly as the full query does.
    const int sparse = Layers::add("Test Sparse");
    const uint32_t mask = 1u << sparse;
    // Fills a grid eight wide with unit spacing, all on the default layer. For example, i = 59
    // lands at (3, 7).
    for (int i = 0; i < 60; ++i)
        circle("crowd" + std::to_string(i), {static_cast<float>(i % 8), static_cast<float>(i / 8)});
    GameObject* a = circle("a", {1, 1});
    GameObject* moved = circle("moved", {30, 30});
    GameObject* off = circle("off", {2, 2});
    GameObject* joined = circle("joined", {3, 1});
    GameObject* left = circle("left", {2, 1});
    // "joined" is left out here. It enters the layer after the step, when "left" goes the other
    // way, so both directions are tested.
    for (GameObject* o : {a, moved, off, left}) o->setLayer(sparse);
    step();
    moved->transform().setPosition(Vec2(1.5f, 1.5f));
    off->getComponent<Collider>()->setEnabled(false);
    joined->setLayer(sparse);
    left->setLayer(0);

    // Filters a full query by layer to get a reference answer for the masked one.
    auto onSparse = [&](std::vector<Collider*> all) {
        std::vector<std::string> out;
        for (Collider* c : all)
            if (c->gameObject().layer() == sparse) out.push_back(c->gameObject().name());
        return out;
    };
    auto& ph = world.physics();
    // The reach is 1.2 + 0.5 = 1.7. "a" and "joined" are about 1.12 away and "moved" is 0.5 away.
    // "left" is just as near but has changed layer, and "off" is disabled.
    EXPECT_EQ(names(ph.overlapCircle({2, 1.5f}, 1.2f, mask)),
              (std::vector<std::string>{"a", "moved", "joined"}));
    EXPECT_EQ(names(ph.overlapCircle({2, 1.5f}, 1.2f, mask)), onSparse(ph.overlapCircle({2, 1.5f}, 1.2f)));
    EXPECT_EQ(names(ph.overlapCircle({9, 9}, 0.5f, mask)), std::vector<std::string>{});
    std::vector<std::string> cast;
    // The sweep touches "a" after about 2.67, "moved" after 2.9 and "joined" after about 4.67, so
    // nearest first gives the same order as creation.
    for (auto& h : ph.circleCast({-2, 1.5f}, 0.1f, {1, 0}, 10, mask))
        cast.push_back(h.collider->gameObject().name());
    EXPECT_EQ(cast, (std::vector<std::string>{"a", "moved", "joined"}));
}

TEST_F(PhysicsWorld, CircleCastReturnsNearestFirstWithTiesInCreationOrder) {
    circle("five", {5, 0});
    circle("threeHigh", {3, 0.5f});  // touched at the same distance as threeLow
    circle("behind", {-3, 0});
    circle("threeLow", {3, -0.5f});
    circle("start", {0.5f, 0});  // overlaps the cast circle at the origin
    circle("aside", {4, 3});
    circle("beyond", {12, 0});

    // The direction has length 2, yet distances come back in world units. "aside" is 3 off the
    // path where 0.75 is the reach, and "beyond" would be touched only at 11.25.
    auto hits = world.physics().circleCast({0, 0}, 0.25f, {2, 0}, 10.0f);
    std::vector<std::string> order;
    for (auto& h : hits) order.push_back(h.collider->gameObject().name());
    EXPECT_EQ(order, (std::vector<std::string>{"start", "threeHigh", "threeLow", "five"}));
    ASSERT_EQ(hits.size(), 4u);
    // A collider that already overlaps at the origin is reported at distance zero.
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    // Centres 0.75 apart at first touch: 3 - sqrt(0.75^2 - 0.5^2).
    EXPECT_NEAR(hits[1].distance, 3.0f - std::sqrt(0.75f * 0.75f - 0.25f), 1e-4f);
    // 5 less both radii, 0.5 and 0.25.
    EXPECT_NEAR(hits[3].distance, 4.25f, 1e-4f);
    // The point is the centre of the cast circle at first touch, not the spot on the rim, which
    // would be at 4.5.
    EXPECT_NEAR(hits[3].point.x, 4.25f, 1e-4f);

    // A ray (radius 0) that stops short of the "three"s; it starts on "start"'s rim.
    auto ray = world.physics().circleCast({0, 0}, 0, {1, 0}, 2.9f);
    // The ray runs level with the edge of both "three" circles and would graze them at x = 3, just
    // past its end at 2.9.
    ASSERT_EQ(ray.size(), 1u);
    EXPECT_EQ(ray[0].collider->gameObject().name(), "start");
    // "five" starts at 4.5, inside the reach of 4.6, and as the farthest hit it comes last.
    EXPECT_EQ(world.physics().circleCast({0, 0}, 0, {1, 0}, 4.6f).back().collider->gameObject().name(), "five");
}

TEST_F(PhysicsWorld, DragSlowsABody) {
    GameObject* coasting = circle("coasting", {0, 0}, 0.5f, true);
    GameObject* slowed = circle("slowed", {0, 5}, 0.5f, true);
    coasting->getComponent<Rigidbody>()->setVelocity({10, 0});
    auto* rb = slowed->getComponent<Rigidbody>();
    rb->setVelocity({10, 0});
    rb->setDrag(2);
    // 50 steps of 0.02 make one second, so the body without drag covers 10 units at speed 10.
    for (int i = 0; i < 50; ++i) world.frame(kStep);
    EXPECT_NEAR(coasting->getComponent<Rigidbody>()->velocity().x, 10.0f, 1e-4f);
    EXPECT_NEAR(coasting->transform().position().x, 10.0f, 1e-3f);
    // Each step divides the velocity by (1 + dt * drag).
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.04f, 50.0f), 1e-3f);
    // Summing the shrinking steps gives a little over 4 units, so the bounds leave some room
    // without accepting a body that ignored its drag.
    EXPECT_LT(slowed->transform().position().x, 6.0f);
    EXPECT_GT(slowed->transform().position().x, 4.0f);
    EXPECT_FLOAT_EQ(slowed->transform().position().y, 5.0f);
}

TEST_F(PhysicsWorld, BodyKeepsVelocityWhenGameCodeMovesIt) {
    GameObject* o = circle("o", {0, 0}, 0.5f, true);
    auto* rb = o->getComponent<Rigidbody>();
    rb->setVelocity({5, 0});
    world.frame(kStep);
    o->transform().setPosition(Vec2(0, 3));
    world.frame(kStep);
    // The teleport put x back to 0, and one step at speed 5 adds 5 * 0.02 = 0.1. The height set by
    // game code stays.
    EXPECT_NEAR(o->transform().position().x, 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(o->transform().position().y, 3.0f);
    rb->movePosition({7, 7});
    world.frame(kStep);
    // The requested 7 plus the usual 0.1: the move does not replace the step's own motion or
    // change the velocity.
    EXPECT_NEAR(o->transform().position().x, 7.1f, 1e-5f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 5.0f);
}

TEST_F(PhysicsWorld, CollidersAndBodiesComeFromData) {
    // Needed before building, so that the type names in the JSON are known.
    registerPhysicsTypes();
    std::vector<std::string> errors;
    auto objs = ObjectBuilder::build(world, json::parse(R"([
        {"name": "T", "layer": "Territory Colliders", "position": [1, 2], "components": [
            {"type": "CircleCollider", "radius": 2.5, "offset": [0.5, 0], "isTrigger": true},
            {"type": "Rigidbody", "drag": 3, "velocity": [1, 0]}]}
    ])"),
                                     "test.json", "", false, -1, errors);
    // The streamed errors[0] is evaluated only when the check fails, so an empty list is never
    // indexed.
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(objs.size(), 1u);
    auto* c = objs[0]->getComponent<Collider>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->radius(), 2.5f);
    EXPECT_EQ(c->worldCenter(), Vec2(1.5f, 2));
    EXPECT_EQ(c->attachedRigidbody()->drag(), 3.0f);
    // The point is 2.4 from the centre at x = 1.5, inside the radius of 2.5. Were the offset
    // ignored, the distance would be 2.9 and the query would miss.
    EXPECT_EQ(world.physics().overlapPoint({3.9f, 2}, Layers::mask({"Territory Colliders"})), c);

    // A value of the wrong type is reported as an error that names the field. The list was empty
    // up to here, so exactly one entry is expected.
    ObjectBuilder::build(world, json::parse(R"([{"components": [{"type": "CircleCollider", "radius": "big"}]}])"),
                         "bad.json", "", false, -1, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("radius"), std::string::npos) << errors[0];
}

namespace {

// Bounces inside a square by flipping its velocity at the walls.
struct Bouncer : Component {
    Rigidbody* rb = nullptr;
    float half = 20;
    int contacts = 0;
    // Looked up once and kept; onUpdate() uses it unchecked, so the object must have a Rigidbody
    // by the time it starts.
    void onStart() override { rb = gameObject().getComponent<Rigidbody>(); }
    void onUpdate() override {
        Vec2 p = transform().position().xy();
        Vec2 v = rb->velocity();
        // Flips only while the body is heading outward. Without the velocity test, a body still
        // past the wall on the next frame would be turned back out again.
        if ((p.x > half && v.x > 0) || (p.x < -half && v.x < 0)) v.x = -v.x;
        if ((p.y > half && v.y > 0) || (p.y < -half && v.y < 0)) v.y = -v.y;
        rb->setVelocity(v);
    }
    void onContactBegin(Collider&) override { ++contacts; }
};

// Builds a crowd from a fixed seed, runs it and returns a hash of where each body ended and how
// many contacts it began. Equal arguments should give equal hashes.
uint64_t runCrowd(int bodies, int frames) {
    World w;
    uint32_t seed = 12345;
    // Unsigned overflow wraps by definition. Dropping the low 8 bits leaves 24, which a float
    // holds exactly, so the result lies from 0 up to but not including 1.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<GameObject*> objs;
    for (int i = 0; i < bodies; ++i) {
        GameObject* o = w.createObject("b");
        // Spreads the bodies from -20 to 20, the same square the Bouncer keeps them in.
        o->transform().setPosition(Vec2(next() * 40 - 20, next() * 40 - 20));
        o->addComponent<Collider>()->setRadius(0.2f + next() * 0.5f);
        auto* rb = o->addComponent<Rigidbody>();
        rb->setVelocity({next() * 10 - 5, next() * 10 - 5});
        rb->setDrag(next() * 0.1f);
        o->addComponent<Bouncer>();
        objs.push_back(o);
    }
    for (int f = 0; f < frames; ++f) w.frame(1.0 / 60);
    uint64_t h = 1469598103934665603ull;
    // Multiplying after each xor makes the hash depend on the order of the values, so the objects
    // are read in the order they were created.
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (GameObject* o : objs) {
        Vec3 p = o->transform().position();
        uint32_t bx, by;
        // Hashes the bits of the float, so even a difference in the last place shows where a
        // tolerance would hide it.
        std::memcpy(&bx, &p.x, 4);
        std::memcpy(&by, &p.y, 4);
        mix(bx);
        mix(by);
        // Catches runs that end in the same places but had different contacts on the way.
        mix(static_cast<uint64_t>(o->getComponent<Bouncer>()->contacts));
    }
    return h;
}

}  // namespace

TEST(PhysicsDeterminism, SameWorldTwiceGivesTheSameState) {
    uint64_t first = runCrowd(300, 300);
    uint64_t second = runCrowd(300, 300);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, runCrowd(300, 299));  // the hash does see the motion
}

TEST(Raycast3D, HitsTheNearestSurfaceAndReadsItsTextureCoordinate) {
    World world;
    // Places a flat rectangle centred on its transform; the scale multiplies its size.
    auto surface = [&](const char* name, Vec3 at, Vec2 size, float rotation = 0, Vec3 scale = {1, 1, 1}) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->transform().setRotation(rotation);
        o->transform().setLocalScale(scale);
        auto* s = o->addComponent<SurfaceCollider>();
        s->size = size;
        return o;
    };
    surface("chart", {0, 0, 10}, {20, 10});
    surface("near", {5, 0, 4}, {2, 2});
    // The ray at (-20.5, 3) is 3 above and 0.5 left of the centre. Turned by 90 degrees, that is 3
    // along the width and 0.5 along the height, so the coordinate is (3 + 4) / 8 = 0.875 and (0.5
    // + 1) / 2 = 0.75.
    surface("turned", {-20, 0, 10}, {4, 2}, 90, {2, 1, 1});  // 8 wide and 2 high, then turned upright
    auto& ph = world.physics();
    struct Case {
        Vec3 from;
        const char* expected;  // nullptr: a miss
        // Runs from (0, 0) at the lower left corner to (1, 1). On the chart, x = 5 gives (5 + 10)
        // / 20 = 0.75.
        Vec2 uv;
        float distance;
    } cases[] = {
        {{0, 0, -10}, "chart", {0.5f, 0.5f}, 20},
        {{-10, -5, 0}, "chart", {0, 0}, 10},   // the corner still counts
        {{5, 2.5f, 0}, "chart", {0.75f, 0.75f}, 10},
        {{5, 0.5f, 0}, "near", {0.5f, 0.75f}, 4},  // in front of the chart
        {{-20.5f, 3, 0}, "turned", {0.875f, 0.75f}, 10},
        {{11, 0, 0}, nullptr, {}, 0},
        {{0, 0, 11}, nullptr, {}, 0},  // behind the chart, looking away
    };
    for (const Case& c : cases) {
        RaycastHit3D hit;
        bool got = ph.raycast3D(c.from, {0, 0, 1}, hit);
        std::string at = std::to_string(c.from.x) + "," + std::to_string(c.from.y);
        if (!c.expected) {
            EXPECT_FALSE(got) << at;
            // After a miss there is no hit to compare.
            continue;
        }
        ASSERT_TRUE(got) << at;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << at;
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f) << at;
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f) << at;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << at;
        // Rays run along z, so the hit depth is the start plus the distance.
        EXPECT_NEAR(hit.point.z, c.from.z + c.distance, 1e-4f) << at;
    }
    RaycastHit3D hit;
    // The chart is 10 away and the limit is 5.
    EXPECT_FALSE(ph.raycast3D({0, 0, 0}, {0, 0, 1}, hit, 5.0f));  // out of reach
    // With "near" switched off, the ray that hit it before must pass on to the chart behind.
    world.find("near")->setActive(false);
    ASSERT_TRUE(ph.raycast3D({5, 0.5f, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "chart");
}
