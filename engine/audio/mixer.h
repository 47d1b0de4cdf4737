#pragma once
// Named audio mixers whose exposed volume parameters are in decibels (gain = 10^(dB/20); -80 dB or
// lower, negative infinity and NaN are silence). Each parameter drives one channel group; groups
// form a tree ("Low Tension" -> "Music" -> "Master"), and a sound plays at the product of the gains
// of its group and every group above it, times the listener's switch. Game code reaches a mixer by
// name, in code or from data ("musicMixer": "Music"):
//
//     engine::Mixer::get("Music").setVolume("Low Tension", -80);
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

class Mixer {
public:
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();
    static float dbToGain(float db);
    static float gainToDb(float gain);  // 0 gives negative infinity

    // The mixer with this name, made without parameters when missing.
    static Mixer& get(std::string_view name);
    // Null when no mixer has this name.
    static Mixer* find(std::string_view name);
    static std::vector<std::string> names();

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

    // The older spelling, still used by game code: the "Music" mixer, whose parameters are the
    // music tracks; bindParameter exposes a parameter (keeping its volume when it exists already);
    // setFloat and getFloat are setVolume and getVolume.
    static Mixer& instance() { return get("Music"); }
    Mixer& bindParameter(std::string parameter, std::string group);
    bool setFloat(std::string_view parameter, float db) { return setVolume(parameter, db); }
    bool getFloat(std::string_view parameter, float& db) const { return getVolume(parameter, db); }

    // ---- groups, across every mixer
    // Where a group feeds into (an unknown group feeds "Master"; "Master" feeds nothing).
    static void setGroupParent(std::string group, std::string parent);
    static std::string groupParent(std::string_view group);
    // The gain a sound in this group plays at: every parameter on the group and the groups above
    // it, and the listener.
    static float groupGain(std::string_view group);

    // The listener's switch: off mutes everything, on restores the set volumes.
    static void setListenerActive(bool on);
    static bool listenerActive();

    // Puts every mixer, group and the listener back as they were at start-up (tests).
    static void resetAll();

private:
    explicit Mixer(std::string name) : name_(std::move(name)) {}
    Parameter* param(std::string_view name);
    const Parameter* param(std::string_view name) const;
    std::string name_;
    std::vector<Parameter> params_;
    std::vector<std::string> warned_;
};

// A mixer field in data is its name; null leaves it empty.
template <>
struct FieldCodec<Mixer*> {
    static constexpr const char* expected = "a mixer name or null";
    static bool read(const json& j, Mixer*& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) return false;
        out = Mixer::find(j.get<std::string>());
        if (!out) ctx.fail("no mixer named \"" + j.get<std::string>() + "\"");
        return true;
    }
};

}  // namespace engine
