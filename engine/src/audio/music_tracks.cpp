#include "audio/music_tracks.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/synth.h"
#include "engine/core/context.h"

namespace engine {

bool MusicTracks::isPlaying() const {
    for (int v : voices_)
        if (context().audio().isPlaying(v)) return true;
    return false;
}

void MusicTracks::onEnable() {
    onDisable();
    AudioDevice& dev = context().audio();
    const std::vector<std::string>& names = tracks.empty() ? synth::musicNames() : tracks;
    // Started one after another within a frame: the loops are equally long, so they stay in step.
    for (const std::string& t : names) voices_.push_back(dev.play(t, t, volume, true, fadeInSeconds));
}

void MusicTracks::onDisable() {
    for (int v : voices_) context().audio().stop(v);
    voices_.clear();
}

}  // namespace engine
