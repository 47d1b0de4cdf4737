// Mixers with named volume parameters in decibels, the listener switch, playing on the dummy
// device and on none, and the synthesized music and effects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/mixer.h"
#include "engine/audio/mixers.h"
#include "audio/music_tracks.h"
#include "engine/audio/synth.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A context of its own: its mixers start as the built-in ones, whatever other tests set.
struct MixerFixture : ::testing::Test {
    // Declared before mixers, which binds to it: members are initialized in declaration order.
    Context ctx;
    Mixers& mixers = ctx.mixers();
};

struct DbCase {
    float db;
    float gain;
};

class DbToGain : public ::testing::TestWithParam<DbCase> {};

TEST_P(DbToGain, FollowsTenToTheDbOverTwenty) {
    EXPECT_NEAR(Mixer::dbToGain(GetParam().db), GetParam().gain, 1e-4);
}

const float kInf = std::numeric_limits<float>::infinity();
// At -79.9 dB the expected gain of 1.0116e-4 is just larger than the tolerance of 1e-4, so a floor
// that cut in too early and returned 0 would fail.
INSTANTIATE_TEST_SUITE_P(Cases, DbToGain,
                         ::testing::Values(DbCase{0, 1}, DbCase{-6.0206f, 0.5f}, DbCase{-20, 0.1f},
                                           DbCase{-40, 0.01f}, DbCase{-79.9f, 1.0116e-4f}, DbCase{6.0206f, 2},
                                           // The floor and below, negative infinity and nonsense are silence.
                                           DbCase{-80, 0}, DbCase{-200, 0}, DbCase{-kInf, 0},
                                           DbCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST(Mixer, GainToDbIsTheInverse) {
    for (float g : {1.0f, 0.5f, 0.01f, 2.0f}) EXPECT_NEAR(Mixer::dbToGain(Mixer::gainToDb(g)), g, 1e-5);
    // Zero gain has no finite level; negative infinity is the value that dbToGain turns back into
    // silence.
    EXPECT_EQ(Mixer::gainToDb(0), -kInf);
}

TEST_F(MixerFixture, ParametersAreSetAndReadByName) {
    Mixer& music = mixers.get("Music");
    EXPECT_EQ(&music, mixers.find("Music"));
    EXPECT_EQ(&mixers.get("Music"), &music);
    EXPECT_EQ(mixers.find("Nobody"), nullptr);
    EXPECT_TRUE(music.setVolume("Low Tension", -12.5f));
    EXPECT_FLOAT_EQ(music.volume("Low Tension"), -12.5f);
    EXPECT_TRUE(music.setVolume("Low Tension", -kInf));
    EXPECT_EQ(music.volume("Low Tension"), -kInf);
    // Setting an unknown parameter fails and does not create it, so reading it back still gives
    // silence.
    EXPECT_FALSE(music.setVolume("No Such Track", 0));
    EXPECT_EQ(music.volume("No Such Track"), -kInf);
    // A sentinel: the failed read must return false and leave the caller's variable untouched.
    float db = 1;
    EXPECT_FALSE(music.getVolume("No Such Track", db));
    EXPECT_EQ(db, 1);
    // One track is heard at a time to begin with.
    EXPECT_EQ(music.volume("High Tension"), 0);
    EXPECT_EQ(music.volume("Mid Tension"), -kInf);
}

TEST_F(MixerFixture, GroupGainMultipliesUpTheTreeAndTheListenerMutesAll) {
    Mixer& master = mixers.get("Master");
    Mixer& music = mixers.get("Music");
    // About -6.02 dB halves the gain. Low Tension at 0.5 under Music at 0.5 gives 0.25, while
    // Effects, on another branch, stays at 1.
    music.setVolume("Low Tension", -6.0206f);
    master.setVolume("MusicVolume", -6.0206f);
    EXPECT_NEAR(mixers.groupGain("Low Tension"), 0.25f, 1e-4);
    EXPECT_NEAR(mixers.groupGain("Music"), 0.5f, 1e-4);
    EXPECT_NEAR(mixers.groupGain("Effects"), 1, 1e-4);
    master.setVolume("MasterVolume", -kInf);
    EXPECT_EQ(mixers.groupGain("Effects"), 0);
    // Restored to 0 dB, because a muted master would hide the results of the checks that follow.
    master.setVolume("MasterVolume", 0);
    // A group nobody declared feeds the master; a game mixer can add its own.
    mixers.get("Sfx").expose("Hits", "Hits", -20);
    EXPECT_EQ(mixers.groupParent("Hits"), "Master");
    EXPECT_NEAR(mixers.groupGain("Hits"), 0.1f, 1e-5);
    // Moved under Effects, the group's own 0.1 is multiplied by the 0.1 of -20 dB, giving 0.01.
    mixers.setGroupParent("Hits", "Effects");
    master.setVolume("EffectsVolume", -20);
    EXPECT_NEAR(mixers.groupGain("Hits"), 0.01f, 1e-6);

    // The world shares the fixture's context, so its listener acts on the same mixers.
    World w(ctx);
    GameObject* cam = w.createObject("Camera");
    auto* ears = cam->addComponent<AudioListener>();
    EXPECT_TRUE(mixers.listenerActive());
    ears->setEnabled(false);
    EXPECT_FALSE(mixers.listenerActive());
    EXPECT_EQ(mixers.groupGain("Music"), 0);
    cam->setActive(true);
    ears->setEnabled(true);
    // The earlier 0.5 comes back, so muting through the listener leaves the stored volumes as they
    // were.
    EXPECT_NEAR(mixers.groupGain("Music"), 0.5f, 1e-4);
    cam->setActive(false);
    EXPECT_FALSE(mixers.listenerActive());
}

// A name resolves to the mixer and null to no mixer. An unknown name still returns true but adds
// an error with the file and path, whereas a value of the wrong type returns false.
TEST_F(MixerFixture, MixerFieldsNameAMixer) {
    LoadContext load;
    load.context = &ctx;
    load.file = "scene.json";
    load.path = "/objects/0/components/0/musicMixer";
    Mixer* m = nullptr;
    EXPECT_TRUE(FieldCodec<Mixer*>::read(json("Music"), m, load));
    EXPECT_EQ(m, mixers.find("Music"));
    EXPECT_TRUE(FieldCodec<Mixer*>::read(json(nullptr), m, load));
    EXPECT_EQ(m, nullptr);
    EXPECT_TRUE(load.errors.empty());
    EXPECT_TRUE(FieldCodec<Mixer*>::read(json("Nope"), m, load));
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_NE(load.errors[0].find("scene.json: /objects/0/components/0/musicMixer: no mixer named \"Nope\""),
              std::string::npos);
    EXPECT_FALSE(FieldCodec<Mixer*>::read(json(3), m, load));
}

// The dummy driver (ctest sets SDL_AUDIODRIVER=dummy) plays in time without a sound card.
TEST_F(MixerFixture, ChannelsFollowTheirGroupsOnTheDummyDevice) {
    AudioDevice& dev = ctx.audio();
    // Closed first, so that open() starts afresh under the driver named next.
    dev.close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(dev.open());
    int hit = dev.play("hit", "Effects", 0.5f, true);
    int track = dev.play("Low Tension", "Low Tension", 1, true);
    ASSERT_GE(hit, 0);
    ASSERT_GE(track, 0);
    EXPECT_TRUE(dev.isPlaying(track));
    // "Low Tension" starts silent; the game fades it in through the mixer.
    EXPECT_EQ(dev.voiceGain(track), 0);
    // The voice's gain follows the mixer while the sound plays: 0 dB here takes the track from 0
    // to 1, and MusicVolume then halves it.
    mixers.get("Music").setVolume("Low Tension", 0);
    EXPECT_NEAR(dev.voiceGain(track), 1, 0.01);
    mixers.get("Master").setVolume("MusicVolume", -6.0206f);
    EXPECT_NEAR(dev.voiceGain(track), 0.5f, 0.01);
    // Still the 0.5 it was played with, because MusicVolume does not reach the Effects group.
    EXPECT_NEAR(dev.voiceGain(hit), 0.5f, 0.01);
    // The listener switch brings both voices to zero, and turning it back on restores the track's
    // 0.5.
    mixers.setListenerActive(false);
    EXPECT_EQ(dev.voiceGain(hit), 0);
    EXPECT_EQ(dev.voiceGain(track), 0);
    mixers.setListenerActive(true);
    EXPECT_NEAR(dev.voiceGain(track), 0.5f, 0.01);
    dev.stop(track);
    EXPECT_FALSE(dev.isPlaying(track));
    dev.setVolume(track, 1);  // a stopped voice is left alone
    // A later sound on the same channel is a different voice.
    int again = dev.play("button");
    EXPECT_NE(again, track);
    EXPECT_EQ(dev.play("no such sound"), -1);
    dev.close();
}

TEST_F(MixerFixture, MusicTracksPlayTogetherAndTheMixerPicksWhatIsHeard) {
    AudioDevice& dev = ctx.audio();
    dev.close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World w(ctx);
    auto* music = w.createObject("Music Box")->addComponent<MusicTracks>();
    ASSERT_TRUE(music->isPlaying());
    Mixer& mixer = mixers.get("Music");
    // The built-in mix starts with High Tension audible and Low Tension silent; these two lines
    // swap them.
    mixer.setVolume("High Tension", -kInf);
    mixer.setVolume("Low Tension", 0);
    // Every track plays; only the one at full volume is heard.
    ASSERT_EQ(music->voices().size(), 3u);
    EXPECT_NEAR(dev.voiceGain(music->voices()[0]), 1, 0.01);  // Low Tension
    EXPECT_EQ(dev.voiceGain(music->voices()[1]), 0);
    EXPECT_EQ(dev.voiceGain(music->voices()[2]), 0);
    // Playback follows both the component's enabled state and its object's active state.
    music->setEnabled(false);
    EXPECT_FALSE(music->isPlaying());
    music->setEnabled(true);
    EXPECT_TRUE(music->isPlaying());
    music->gameObject().setActive(false);
    EXPECT_FALSE(music->isPlaying());
    dev.close();
}

TEST_F(MixerFixture, WithoutASoundDeviceEverythingIsSilentButWorks) {
    AudioDevice& dev = ctx.audio();
    dev.close();
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied at once, because setenv may invalidate the pointer getenv returned. After that, was
    // is tested for null and no longer read.
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(dev.open());
    EXPECT_EQ(dev.play("hit"), -1);
    EXPECT_FALSE(dev.isPlaying(0));
    EXPECT_TRUE(mixers.get("Music").setVolume("Mid Tension", -3));
    EXPECT_FLOAT_EQ(mixers.get("Music").volume("Mid Tension"), -3);
    dev.close();
    // A variable that was unset must be removed again, not set to an empty string, so later tests
    // see the environment this one started with.
    if (was)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(Synth, ThreeLoopsOfTheSameLengthAndShortEffects) {
    ASSERT_EQ(synth::musicNames().size(), 3u);
    size_t frames = 0;
    for (int i = 0; i < 3; ++i) {
        synth::Sound s = synth::music(i);
        // Equal lengths keep the tracks in step, so a crossfade never jumps in the bar.
        if (i == 0) frames = s.frames();
        EXPECT_EQ(s.frames(), frames) << synth::musicNames()[static_cast<size_t>(i)];
        EXPECT_GT(s.seconds(), 8);
        int peak = 0;
        double energy = 0;
        for (int16_t v : s.samples) {
            // Widened to int first, so the magnitude of -32768 is representable.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            // Summed in double: the squares of a whole track's samples would overflow an int.
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LT(peak, 32767) << "no clipping";
        EXPECT_GT(std::sqrt(energy / s.samples.size()), 1500) << "not silent";
        // The loop point is seamless: the wrapped tails make the last and first samples meet.
        int jump = std::abs(s.samples[0] - s.samples[s.samples.size() - 2]);
        EXPECT_LT(jump, 3000);
    }
    for (const char* name : {"dash", "hit", "kill", "damage", "level-up", "button"}) {
        synth::Sound s = synth::effect(name);
        EXPECT_GT(s.seconds(), 0.03) << name;
        EXPECT_LT(s.seconds(), 1.5) << name;
        int peak = 0;
        for (int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000) << name;
        // The device must know each effect by the same name, since play() answers an unknown sound
        // with -1.
        EXPECT_TRUE(AudioDevice::hasClip(name));
    }
    // An unknown name yields an empty sound, so callers can detect it by the missing samples.
    EXPECT_TRUE(synth::effect("no-such-effect").samples.empty());
}

}  // namespace
