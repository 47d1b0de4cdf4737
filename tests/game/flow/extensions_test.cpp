// The music crossfade, the grow-in and the text formatting shortcut.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/mixers.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/flow/extensions.h"

using namespace engine;
using dashlight::Extensions;

namespace {
// Runs the fades and the grow-in as sequences owned by an empty component, steps a bare world at
// 60 frames a second and reads the result from the mixer or the transforms. CrossfadeActive takes
// no world, so its flag is shared between tests, and each crossfade test leaves it down. The
// formatting test needs no world and compares returned strings.
struct Host : Component {};

// Binds the names under which the tests read the two tracks with getFloat. The mixer comes from
// the world's context, so the reference must not outlive the world.
Mixer& mixerWithTracks(World& world) {
    Mixer& m = world.context().mixers().get("Music");
    m.bindParameter("Low Tension", "Low Tension");
    m.bindParameter("Mid Tension", "Mid Tension");
    return m;
}
}  // namespace

TEST(Crossfade, TwoSecondsAtSixtyFramesEndsSilentAndFull) {
    World world;
    Mixer& m = mixerWithTracks(world);
    Host* h = world.createObject("host")->addComponent<Host>();
    h->startSequence(Extensions::CrossfadeVolumes("Low Tension", "Mid Tension", 2, m, world));
    EXPECT_TRUE(Extensions::CrossfadeActive());
    int frames = 0;
    float from = 0, to = 0;
    while (Extensions::CrossfadeActive() && frames < 1000) {
        world.frame(1.0 / 60);
        ++frames;
        if (frames == 60) {  // half way: amplitudes at about a half
            m.getFloat("Low Tension", from);
            m.getFloat("Mid Tension", to);
            // The mixer holds decibels, and 10^(dB / 20) gives the amplitude: a half is about -6
            // dB.
            EXPECT_NEAR(std::pow(10.0f, from / 20), 0.5f, 0.02f);
            EXPECT_NEAR(std::pow(10.0f, to / 20), 0.5f, 0.02f);
        }
    }
    EXPECT_NEAR(frames, 120, 2);
    m.getFloat("Low Tension", from);
    m.getFloat("Mid Tension", to);
    // Silent means minus infinity here, not merely a very low level; full is 0 dB exactly.
    EXPECT_TRUE(std::isinf(from) && from < 0);
    EXPECT_EQ(to, 0.0f);
}

TEST(Crossfade, AFadeStartedRightAfterAnotherKeepsItsFlagUntilItsOwnEnd) {
    World world;
    Mixer& m = mixerWithTracks(world);
    Host* h = world.createObject("host")->addComponent<Host>();
    // 0.05 s is three frames at 60 a second, so this fade is over almost at once.
    h->startSequence(Extensions::CrossfadeVolumes("Low Tension", "Mid Tension", 0.05f, m, world));
    int frames = 0;
    while (Extensions::CrossfadeActive() && frames < 100) {
        world.frame(1.0 / 60);
        ++frames;
    }
    ASSERT_FALSE(Extensions::CrossfadeActive());
    // The first fade still waits out its last frame when the next one starts.
    h->startSequence(Extensions::CrossfadeVolumes("Mid Tension", "Low Tension", 0.5f, m, world));
    ASSERT_TRUE(Extensions::CrossfadeActive());
    // Five frames are enough for the first fade to resume and finish; if its ending cleared the
    // flag, the running second fade would look finished.
    for (int i = 0; i < 5; ++i) {
        world.frame(1.0 / 60);
        EXPECT_TRUE(Extensions::CrossfadeActive()) << "frame " << i;
    }
    frames = 0;
    while (Extensions::CrossfadeActive() && frames < 100) {
        world.frame(1.0 / 60);
        ++frames;
    }
    float to = -1;
    m.getFloat("Low Tension", to);
    EXPECT_EQ(to, 0.0f);
    // The five frames stepped above belong to the same 0.5 s, hence 30 in all.
    EXPECT_NEAR(frames + 5, 30, 2);
}

TEST(Crossfade, MakesNoProgressWhilePaused) {
    World world;
    Mixer& m = mixerWithTracks(world);
    Host* h = world.createObject("host")->addComponent<Host>();
    world.time().timeScale = 0;
    h->startSequence(Extensions::CrossfadeVolumes("Low Tension", "Mid Tension", 2, m, world));
    // Five real seconds, well past the 2-second fade, pass with no scaled time.
    for (int i = 0; i < 300; ++i) world.frame(1.0 / 60);
    EXPECT_TRUE(Extensions::CrossfadeActive());
    float to = 0;
    m.getFloat("Mid Tension", to);
    // The incoming track starts at -80 dB, an amplitude of 0.0001, rather than at minus infinity.
    EXPECT_NEAR(to, -80.0f, 0.01f);
    world.time().timeScale = 1;
    for (int i = 0; i < 200; ++i) world.frame(1.0 / 60);
    EXPECT_FALSE(Extensions::CrossfadeActive());
}

TEST(Crossfade, AFadeWhoseOwnerGoesAwayLetsTheMusicSwitchAgain) {
    World world;
    Mixer& m = mixerWithTracks(world);
    Host* h = world.createObject("host")->addComponent<Host>();
    h->startSequence(Extensions::CrossfadeVolumes("Low Tension", "Mid Tension", 2, m, world));
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
    ASSERT_TRUE(Extensions::CrossfadeActive());
    world.destroy(&h->gameObject());
    // The destroyed owner takes its sequence along a quarter of the way through the fade, so the
    // flag has to fall without the fade reaching its end.
    world.frame(1.0 / 60);
    EXPECT_FALSE(Extensions::CrossfadeActive());
}

TEST(GrowIn, ReachesTheFullScaleExactlyAndSurvivesItsObjectGoing) {
    World world;
    Host* h = world.createObject("host")->addComponent<Host>();
    GameObject* a = world.createObject("a");
    a->transform().setLocalScale({2, 3, 1});
    GameObject* gone = world.createObject("gone");
    GameObject* flat = world.createObject("flat");
    flat->transform().setLocalScale({0, 1, 1});

    h->startSequence(Extensions::GrowObjectUpToSize(1, a));
    h->startSequence(Extensions::GrowObjectUpToSize(1, gone));
    h->startSequence(Extensions::GrowObjectUpToSize(1, flat));
    EXPECT_EQ(a->transform().localScale().x, 0.0f);
    // A full x scale of 0 is set back at once.
    EXPECT_EQ(flat->transform().localScale().y, 1.0f);
    world.frame(1.0 / 60);
    world.destroy(gone);
    for (int i = 0; i < 30; ++i) world.frame(1.0 / 60);
    // 31 frames are about 0.52 of the second, so steady growth puts x near 2 * 0.52 = 1.03.
    EXPECT_GT(a->transform().localScale().x, 0.8f);
    EXPECT_LT(a->transform().localScale().x, 1.2f);
    for (int i = 0; i < 40; ++i) world.frame(1.0 / 60);
    EXPECT_EQ(a->transform().localScale().x, 2.0f);
    EXPECT_EQ(a->transform().localScale().y, 3.0f);
    // The sequences for the destroyed object and the flat one have to end too, not wait for ever.
    EXPECT_EQ(world.runningSequences(), 0u);
}

TEST(FormatWith, FormatsAndReportsMalformedStrings) {
    struct Case {
        std::string format;
        std::vector<std::string> args;
        std::string expected;  // for malformed ones: the start of the result
        bool malformed;
    };
    // Arguments are strings, so F2 leaves 1.5 as it is. A width of 4 pads ab on the left, -4 on
    // the right. Malformed input keeps the whole format string in the result and puts the error
    // after it.
    const std::vector<Case> cases = {
        {"{0} of {1}", {"3", "7"}, "3 of 7", false},
        {"{1}{0}{1}", {"a", "b"}, "bab", false},
        {"[{0,4}|{0,-4}]", {"ab"}, "[  ab|ab  ]", false},
        {"{{literal}} {0:F2}", {"1.5"}, "{literal} 1.5", false},
        {"no fields", {}, "no fields", false},
        {"{2}", {"a"}, "{2} [format error:", true},
        {"{0", {"a"}, "{0 [format error:", true},
        {"a}b", {"a"}, "a}b [format error:", true},
        {"{x}", {"a"}, "{x} [format error:", true},
        {"{0,zz}", {"a"}, "{0,zz} [format error:", true},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999} [format error:", true},
    };
    for (const Case& c : cases) {
        std::string got = Extensions::FormatWith(c.format, c.args);
        if (c.malformed)
            EXPECT_EQ(got.rfind(c.expected, 0), 0u) << c.format << " gave " << got;
        else
            EXPECT_EQ(got, c.expected) << c.format;
    }
}
