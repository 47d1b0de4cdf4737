// Two worlds on contexts of their own keep their services apart; worlds on one context share them.
#include <gtest/gtest.h>

#include "engine/audio/mixers.h"
#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// Writes through one world's context and reads through another's to learn whether the two share a
// service, then fills and clears the typed slots of a bare Context. The small types here are slot
// contents: one plain service, and an interface with an implementation, since a slot can be keyed
// by a base type.
struct Service {
    int value = 0;
};
struct Interface {
    virtual ~Interface() = default;
    virtual int answer() const = 0;
};
struct Implementation : Interface {
    int answer() const override { return 42; }
};

TEST(Context, WorldsOfTheirOwnShareNothingAndWorldsOfOneContextShareAll) {
    World a, b;
    EXPECT_NE(&a.context(), &b.context());
    a.context().mixers().get("Music").setVolume("Low Tension", -6);
    a.context().screen().set({720, 1280});
    EXPECT_EQ(b.context().mixers().get("Music").volume("Low Tension"), Mixer::kMinusInfinity);
    EXPECT_EQ(b.context().screen().size(), Vec2(1280, 720));

    // Declared before the worlds that borrow it, so it is destroyed after them.
    Context app;
    World menu(app), game(app);
    EXPECT_EQ(&menu.context(), &app);
    EXPECT_EQ(&game.context(), &app);
    menu.context().screen().set({720, 1280});
    EXPECT_EQ(game.context().screen().size(), Vec2(720, 1280));
}

TEST(Context, SlotsHoldOneServiceOfATypeAndMayHoldAnImplementation) {
    Context c;
    EXPECT_EQ(c.get<Service>(), nullptr);
    c.emplace<Service>().value = 3;
    EXPECT_EQ(c.get<Service>()->value, 3);
    // The slot is keyed by the first type, so lookups name Interface and get this same object
    // back.
    Implementation& impl = c.emplace<Interface, Implementation>();
    EXPECT_EQ(c.get<Interface>(), &impl);
    EXPECT_EQ(c.get<Interface>()->answer(), 42);
    Service kept{9};
    c.set<Service>(&kept);
    EXPECT_EQ(c.get<Service>(), &kept);
    c.set<Service>(nullptr);
    EXPECT_EQ(c.get<Service>(), nullptr);
}

}  // namespace
