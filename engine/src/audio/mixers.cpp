/*
 * Owns the mixers by name and the tree of groups, and works out how loud a group is. Changes to
 * parameters, group parents or the listener end in volumesChanged(), which has the device
 * recompute its channels if one is registered.
 */
#include "engine/audio/mixers.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/synth.h"

namespace engine {

Mixers::Mixers() {
    addBuiltIns();
}

Mixers::~Mixers() = default;

void Mixers::addBuiltIns() {
    parents_ = {{"Music", "Master"}, {"Effects", "Master"}};
    get("Master")
        .expose("MasterVolume", "Master")
        .expose("MusicVolume", "Music")
        .expose("EffectsVolume", "Effects");
    // One track is heard at a time; the game crossfades between them.
    Mixer& music = get("Music");
    for (const std::string& track : synth::musicNames()) {
        // Each track gets its own group under Music, so one track can be faded alone while
        // MusicVolume still scales them all.
        parents_[track] = "Music";
        music.expose(track, track, track == "High Tension" ? 0.0f : Mixer::kMinusInfinity);
    }
}

Mixer& Mixers::get(std::string_view name) {
    if (auto it = mixers_.find(name); it != mixers_.end()) return *it->second;
    auto& slot = mixers_[std::string(name)];
    slot.reset(new Mixer(std::string(name), *this));
    return *slot;
}

Mixer* Mixers::find(std::string_view name) {
    auto it = mixers_.find(name);
    return it == mixers_.end() ? nullptr : it->second.get();
}

std::vector<std::string> Mixers::names() const {
    std::vector<std::string> out;
    for (auto& [n, m] : mixers_) out.push_back(n);
    return out;
}

void Mixers::setGroupParent(std::string group, std::string parent) {
    parents_[std::move(group)] = std::move(parent);
    volumesChanged();
}

std::string Mixers::groupParent(std::string_view group) const {
    if (group == "Master" || group.empty()) return {};
    auto it = parents_.find(group);
    // A group without an entry of its own hangs directly under Master.
    return it == parents_.end() ? std::string("Master") : it->second;
}

float Mixers::groupGain(std::string_view group) const {
    // Without an active listener nothing is heard, whatever the parameters say.
    if (!listener_) return 0;
    float g = 1;
    std::string at(group.empty() ? "Master" : group);
    // A few levels at most; the bound stops a cycle someone set up by mistake.
    for (int depth = 0; depth < 16 && !at.empty(); ++depth) {
        // Parameters of all mixers multiply, at the group itself and at each ancestor: Effects at
        // -20 dB under Master at -20 dB gives 0.1 * 0.1 = 0.01.
        for (auto& [name, m] : mixers_)
            for (const Mixer::Parameter& p : m->params_)
                if (p.group == at) g *= Mixer::dbToGain(p.db);
        at = groupParent(at);
    }
    return g;
}

void Mixers::setListenerActive(bool on) {
    if (listener_ == on) return;
    listener_ = on;
    volumesChanged();
}

void Mixers::volumesChanged() {
    if (device_) device_->volumesChanged();
}

}  // namespace engine
