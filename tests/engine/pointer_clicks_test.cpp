// Release over a world object's collider: pressed and released over the same collider, through the
// main camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/pointer_clicks.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// Writes the name of its object into a vector owned by the fixture, one entry for each call. The
// pointer is used unchecked, so whoever adds this component must set log before a click can
// arrive, as target() does.
struct ClickLog : Component {
    std::vector<std::string>* log = nullptr;
    void onPointerClick() override { log->push_back(gameObject().name()); }
};

struct Clicks : ::testing::Test {
    World world;
    PointerClicks clicks;
    Camera* camera = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        world.context().screen().set({1280, 720});
        GameObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition(Vec2(2, 1));  // off the origin, so the conversion matters
        camera = cam->addComponent<Camera>();
        // Clicks are worked out just before each frame. Events that are fed in therefore do
        // nothing until the world runs its next frame.
        world.onBeforeFrame = [this] { clicks.update(world); };
    }
    GameObject* target(const std::string& name, Vec2 at, float radius = 0.5f) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<Collider>()->setRadius(radius);
        o->addComponent<ClickLog>()->log = &log;
        return o;
    }
    // Tests speak in world units. The camera turns the point into screen coordinates here, and the
    // code under test has to turn it back to find the collider.
    void mouse(InputEvent::Type type, Vec2 worldPoint) {
        InputEvent e;
        e.type = type;
        e.id = 0;
        e.position = camera->worldToScreen(worldPoint);
        world.input().feed(e);
    }
    void press(Vec2 p) { mouse(InputEvent::Type::MouseDown, p); }
    void release(Vec2 p) { mouse(InputEvent::Type::MouseUp, p); }
    // Runs one frame and hands over the clicks logged so far, emptying the log so that the next
    // call starts afresh.
    std::vector<std::string> frame() {
        world.frame(1.0 / 60);
        auto out = log;
        log.clear();
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(Clicks, PressAndReleaseOverTheSameColliderClicksIt) {
    target("A", {0, 0});
    target("B", {3, 0});
    press({0.1f, 0});
    EXPECT_EQ(frame(), Names{});
    mouse(InputEvent::Type::MouseMove, {0.3f, 0.2f});
    EXPECT_EQ(frame(), Names{});
    // This is about 0.22 from A's centre, inside its radius of 0.5. The press and release points
    // may differ as long as both hit the same collider.
    release({-0.2f, 0.1f});  // moved while held, still over A
    EXPECT_EQ(frame(), Names{"A"});
    // A further frame with no new events must not deliver the same click again.
    EXPECT_EQ(frame(), Names{});
}

TEST_F(Clicks, NoClickWhenPressAndReleaseAreNotOverTheSameCollider) {
    target("A", {0, 0});
    target("B", {3, 0});
    // With radius 0.5, A covers x from -0.5 to 0.5 and B from 2.5 to 3.5, so 1.5 and -2 hit
    // neither.
    struct Case {
        const char* what;
        Vec2 down, up;
    } cases[] = {
        {"pressed on A, released on B", {0, 0}, {3, 0}},
        {"pressed on A, released on nothing", {0, 0}, {1.5f, 0}},
        {"pressed on nothing, released on A", {-2, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        press(c.down);
        // Gives the press a frame of its own. The release is then judged against a press already
        // seen.
        frame();
        release(c.up);
        EXPECT_EQ(frame(), Names{}) << c.what;
    }
    // A press that the window's losing the focus cancels is no click.
    press({0, 0});
    frame();
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    world.input().feed(lost);
    EXPECT_EQ(frame(), Names{});
    // The cancellation can still be read after the frame that handled it.
    EXPECT_TRUE(world.input().pointerCanceled());
}

TEST_F(Clicks, ATapWithinOneFrameClicks) {
    target("A", {0, 0});
    press({0, 0});
    release({0, 0});
    EXPECT_EQ(frame(), Names{});  // the release is seen a frame later
    EXPECT_EQ(frame(), Names{"A"});
}

TEST_F(Clicks, TheTopmostColliderIsTheOneMadeLastAndOnlyEnabledComponentsHear) {
    GameObject* under = target("Under", {0, 0}, 2.0f);
    GameObject* over = target("Over", {0.5f, 0});
    // A second listener on the same object, disabled on the next line. If it were called too, the
    // log would hold "Over" twice.
    over->addComponent<ClickLog>()->log = &log;
    over->getComponents<ClickLog>()[1]->setEnabled(false);
    press({0.5f, 0});
    frame();
    release({0.5f, 0});
    EXPECT_EQ(frame(), Names{"Over"});
    // Under has radius 2, so it also covers x = 0.5 and receives the click once Over is out of the
    // way.
    over->setActive(false);  // an inactive object's collider is not under the pointer
    press({0.5f, 0});
    frame();
    release({0.5f, 0});
    EXPECT_EQ(frame(), Names{"Under"});
    (void)under;
}

TEST_F(Clicks, AnObjectDestroyedWhileHeldIsNotClicked) {
    GameObject* a = target("A", {0, 0});
    target("B", {0, 0});  // on top: it is the one pressed
    press({0, 0});
    frame();
    world.destroy(world.find("B"));
    // Runs the world directly rather than through frame(), so the log is not emptied. A stray
    // click in this frame would still show up in the check below.
    world.frame(1.0 / 60);
    release({0, 0});
    EXPECT_EQ(frame(), Names{});  // released over A, which was not the one pressed
    (void)a;
}
