#pragma once
// Plays one named clip (a music track or an effect) in a mixer group, optionally looping and from
// the moment it is enabled. Changing volume (0..1, on top of the group's gain) takes effect at
// once; disabling stops it. The music tracks are equally long, so sources of the three tracks
// enabled in the same frame stay in step and can be crossfaded through the "Music" mixer.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;
    std::string group = "Effects";
    float volume = 1;
    bool loop = false;
    bool playOnEnable = false;

    static void fields(Fields<AudioSource>& f) {
        f("clip", &AudioSource::clip).refers(RefKind::Sound);
        f("group", &AudioSource::group);
        f("volume", &AudioSource::volume);
        f("loop", &AudioSource::loop);
        f("playOnEnable", &AudioSource::playOnEnable);
    }

    void play(float fadeInSeconds = 0);
    void stop(float fadeOutSeconds = 0);
    bool isPlaying() const;
    void setVolume(float v);

    void onEnable() override;
    void onDisable() override { stop(); }
    void onUpdate() override;

private:
    int voice_ = -1;
    float appliedVolume_ = -1;
};

}  // namespace engine
