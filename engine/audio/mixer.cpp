/*
 * Keeps named mixers and a tree of channel groups in one process-wide registry, and works out from
 * them how loud a group plays. The registry fills itself with the built-in mixers on first use.
 * Setters store a level or a link and then tell the audio device, while groupGain multiplies the
 * stored values afresh on each call, so there is no cached gain to keep in step.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/audio/synth.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

struct Registry {
    std::map<std::string, std::unique_ptr<Mixer>, std::less<>> mixers;
    std::map<std::string, std::string, std::less<>> parents;
    bool listener = true;
};

void addBuiltIns(Registry& r);

Registry& registry() {
    static Registry r;
    static bool built = false;
    if (!built) {
        // Set before the call because addBuiltIns reaches registry() again through Mixer::get; set
        // afterwards, that inner call would start adding the built-ins again without end.
        built = true;
        addBuiltIns(r);
    }
    return r;
}

}  // namespace

// The mixers live in the registry for the life of the program, so pointers to them stay valid.
Mixer& Mixer::get(std::string_view name) {
    Registry& r = registry();
    if (auto it = r.mixers.find(name); it != r.mixers.end()) return *it->second;
    auto& slot = r.mixers[std::string(name)];
    slot.reset(new Mixer(std::string(name)));
    return *slot;
}

Mixer* Mixer::find(std::string_view name) {
    Registry& r = registry();
    auto it = r.mixers.find(name);
    return it == r.mixers.end() ? nullptr : it->second.get();
}

std::vector<std::string> Mixer::names() {
    std::vector<std::string> out;
    for (auto& [n, m] : registry().mixers) out.push_back(n);
    return out;
}

namespace {

// Called while the registry is first made (or reset): get() already finds it.
void addBuiltIns(Registry& r) {
    // Assigning the whole map also drops links added by setGroupParent, which resetAll relies on.
    r.parents = {{"Music", "Master"}, {"Effects", "Master"}};
    Mixer::get("Master").expose("MasterVolume", "Master").expose("MusicVolume", "Music").expose("EffectsVolume", "Effects");
    // One track is heard at a time; the game crossfades between them.
    Mixer& music = Mixer::get("Music");
    for (const std::string& track : synth::musicNames()) {
        r.parents[track] = "Music";
        music.expose(track, track, track == "High Tension" ? 0.0f : Mixer::kMinusInfinity);
    }
}

}  // namespace

float Mixer::dbToGain(float db) {
    // NaN needs its own test because it compares false with everything. At -20 dB the result is
    // 0.1; at -80 it is exactly 0, not 0.0001.
    if (std::isnan(db) || db <= kSilentDb) return 0;
    return std::pow(10.0f, db / 20.0f);
}

float Mixer::gainToDb(float gain) {
    if (!(gain > 0)) return kMinusInfinity;
    return 20.0f * std::log10(gain);
}

// The pointer goes into params_, so a later push_back in expose may invalidate it; use it at once.
Mixer::Parameter* Mixer::param(std::string_view n) {
    for (auto& p : params_)
        if (p.name == n) return &p;
    return nullptr;
}

const Mixer::Parameter* Mixer::param(std::string_view n) const {
    for (auto& p : params_)
        if (p.name == n) return &p;
    return nullptr;
}

Mixer& Mixer::expose(std::string parameter, std::string group, float db) {
    if (Parameter* p = param(parameter)) {
        p->group = std::move(group);
        p->db = db;
    } else {
        params_.push_back({std::move(parameter), std::move(group), db});
    }
    AudioDevice::volumesChanged();
    return *this;
}

// Unlike expose, which overwrites the level, this moves an existing parameter to another group at
// its current dB. A new one starts at 0 dB, expose's default.
Mixer& Mixer::bindParameter(std::string parameter, std::string group) {
    if (Parameter* p = param(parameter)) {
        p->group = std::move(group);
        AudioDevice::volumesChanged();
        return *this;
    }
    return expose(std::move(parameter), std::move(group));
}

bool Mixer::hasParameter(std::string_view parameter) const { return param(parameter) != nullptr; }

bool Mixer::setVolume(std::string_view parameter, float db) {
    Parameter* p = param(parameter);
    if (!p) {
        if (std::find(warned_.begin(), warned_.end(), parameter) == warned_.end()) {
            warned_.emplace_back(parameter);
            logWarning("audio: the mixer \"" + name_ + "\" has no volume parameter \"" + std::string(parameter) + "\"");
        }
        return false;
    }
    // An unchanged level skips the notification. NaN never equals itself, so setting it notifies
    // each time.
    if (p->db == db) return true;
    p->db = db;
    AudioDevice::volumesChanged();
    return true;
}

float Mixer::volume(std::string_view parameter) const {
    const Parameter* p = param(parameter);
    return p ? p->db : kMinusInfinity;
}

// Leaves db untouched for an unknown parameter, so a caller can tell that case from a silent one,
// which volume() cannot show.
bool Mixer::getVolume(std::string_view parameter, float& db) const {
    const Parameter* p = param(parameter);
    if (!p) return false;
    db = p->db;
    return true;
}

void Mixer::setGroupParent(std::string group, std::string parent) {
    registry().parents[std::move(group)] = std::move(parent);
    AudioDevice::volumesChanged();
}

std::string Mixer::groupParent(std::string_view group) {
    // The empty result is what ends the walk in groupGain.
    if (group == "Master" || group.empty()) return {};
    Registry& r = registry();
    auto it = r.parents.find(group);
    return it == r.parents.end() ? std::string("Master") : it->second;
}

// Climbs from the group to the root, multiplying in the parameters bound to each level, whichever
// mixer holds them. With "Low Tension" at -20 dB, MusicVolume at -20 and MasterVolume at 0, the
// gain is 0.1 * 0.1 * 1 = 0.01. A group without parameters counts as 1.
float Mixer::groupGain(std::string_view group) {
    Registry& r = registry();
    if (!r.listener) return 0;
    float g = 1;
    std::string at(group.empty() ? "Master" : group);
    // A few levels at most; the bound stops a cycle someone set up by mistake.
    for (int depth = 0; depth < 16 && !at.empty(); ++depth) {
        for (auto& [name, m] : r.mixers)
            for (const Parameter& p : m->params_)
                if (p.group == at) g *= dbToGain(p.db);
        at = groupParent(at);
    }
    return g;
}

void Mixer::setListenerActive(bool on) {
    Registry& r = registry();
    if (r.listener == on) return;
    r.listener = on;
    AudioDevice::volumesChanged();
}

bool Mixer::listenerActive() { return registry().listener; }

void Mixer::resetAll() {
    Registry& r = registry();
    // The mixers themselves stay (fields may point at them); only their parameters go.
    for (auto& [name, m] : r.mixers) {
        m->params_.clear();
        m->warned_.clear();
    }
    r.listener = true;
    // Called directly because the registry's built flag stays set, so registry() won't add them
    // again.
    addBuiltIns(r);
    AudioDevice::volumesChanged();
}

}  // namespace engine
