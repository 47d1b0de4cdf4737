#pragma once
// Plays the music tracks together, looping and in step, each in the mixer group named after it, so
// the "Music" mixer's parameters decide which one is heard (a crossfade is two parameters moving).
// Starts when enabled, stops when disabled.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

class MusicTracks : public Component {
public:
    std::vector<std::string> tracks;  // empty: every synthesized track
    float fadeInSeconds = 0;
    float volume = 1;

    static void fields(Fields<MusicTracks>& f) {
        f("tracks", &MusicTracks::tracks);
        f("fadeInSeconds", &MusicTracks::fadeInSeconds);
        f("volume", &MusicTracks::volume);
    }

    bool isPlaying() const;
    // The playing voices, one per track in order (-1 for one that could not start).
    const std::vector<int>& voices() const { return voices_; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

private:
    std::vector<int> voices_;
};

}  // namespace engine
