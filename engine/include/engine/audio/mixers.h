#pragma once
// The mixers of one context, by name, and the tree of channel groups their parameters drive. A sound
// plays at the product of the gains of its group and every group above it, times the listener's
// switch. Mixers live as long as the context, so pointers to them (fields set from data) stay valid.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

class AudioDevice;

class Mixers {
public:
    // With the built-in "Master" and "Music" mixers.
    Mixers();
    ~Mixers();
    Mixers(const Mixers&) = delete;
    Mixers& operator=(const Mixers&) = delete;

    // The mixer with this name, made without parameters when missing.
    Mixer& get(std::string_view name);
    // Null when no mixer has this name.
    Mixer* find(std::string_view name);
    std::vector<std::string> names() const;

    // Where a group feeds into (an unknown group feeds "Master"; "Master" feeds nothing).
    void setGroupParent(std::string group, std::string parent);
    std::string groupParent(std::string_view group) const;
    // The gain a sound in this group plays at: every parameter on the group and the groups above
    // it, and the listener.
    float groupGain(std::string_view group) const;

    // The listener's switch: off mutes everything, on restores the set volumes.
    void setListenerActive(bool on);
    bool listenerActive() const { return listener_; }

    // The device told after every volume change (null: none).
    void setDevice(AudioDevice* device) { device_ = device; }
    void volumesChanged();

private:
    void addBuiltIns();
    std::map<std::string, std::unique_ptr<Mixer>, std::less<>> mixers_;
    std::map<std::string, std::string, std::less<>> parents_;
    bool listener_ = true;
    AudioDevice* device_ = nullptr;
};

}  // namespace engine
