#pragma once
// Named audio mixers whose exposed volume parameters are in decibels (gain = 10^(dB/20); -80 dB or
// lower, negative infinity and NaN are silence). Each parameter drives one channel group; groups
// form a tree ("Low Tension" -> "Music" -> "Master"), and a sound plays at the product of the gains
// of its group and every group above it, times the listener's switch. The context's Mixers hold
// them; game code reaches a mixer by name, in code or from data ("musicMixer": "Music"):
//
//     world().context().mixers().get("Music").setVolume("Low Tension", -80);
//
// Built in: "Master" (MasterVolume, MusicVolume, EffectsVolume on the groups Master, Music and
// Effects) and "Music" (one parameter per music track, each driving the group of the same name,
// so the three tracks can play together and be crossfaded; "High Tension" starts at full volume,
// the others silent). The parameters keep their values whether or not a sound device is open.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class Mixers;

class Mixer {
public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();
    static float dbToGain(float db);
    static float gainToDb(float gain);  // 0 gives negative infinity

    const std::string& name() const { return name_; }

    struct Parameter {
        std::string name, group;
        float db = 0;
    };
    // Adds a parameter driving a group (or rebinds an existing one) at a starting volume.
    Mixer& expose(std::string parameter, std::string group, float db = 0);
    bool hasParameter(std::string_view parameter) const;
    // False (with a warning, once per name) for a parameter the mixer doesn't expose.
    bool setVolume(std::string_view parameter, float db);
    // The parameter's volume in dB; negative infinity for an unknown parameter.
    float volume(std::string_view parameter) const;
    bool getVolume(std::string_view parameter, float& db) const;
    const std::vector<Parameter>& parameters() const { return params_; }

    // The older spelling, still used by game code: bindParameter exposes a parameter (keeping its
    // volume when it exists already); setFloat and getFloat are setVolume and getVolume.
    Mixer& bindParameter(std::string parameter, std::string group);
    bool setFloat(std::string_view parameter, float db) { return setVolume(parameter, db); }
    bool getFloat(std::string_view parameter, float& db) const { return getVolume(parameter, db); }

private:
    friend class Mixers;
    Mixer(std::string name, Mixers& owner) : name_(std::move(name)), owner_(owner) {}
    Parameter* param(std::string_view name);
    const Parameter* param(std::string_view name) const;
    std::string name_;
    Mixers& owner_;
    std::vector<Parameter> params_;
    std::vector<std::string> warned_;
};

// A mixer field in data is its name; null leaves it empty.
template <>
struct FieldCodec<Mixer*> {
    static constexpr const char* expected = "a mixer name or null";
    // Found among the mixers of the context being loaded into.
    static bool read(const json& j, Mixer*& out, LoadContext& ctx);
};

}  // namespace engine
