/*
 * Drives one device voice through the handle in voice_. The volume field can be written directly,
 * so onUpdate compares it with the last value sent and forwards a difference.
 */
#include "audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/core/context.h"

namespace engine {

void AudioSource::play(float fadeIn) {
    AudioDevice& m = context().audio();
    m.stop(voice_);
    voice_ = m.play(clip, group, volume, loop, fadeIn);
    appliedVolume_ = volume;
}

void AudioSource::stop(float fadeOut) {
    context().audio().stop(voice_, fadeOut);
    // A fading voice is still sounding, so its handle is kept for isPlaying() and setVolume().
    if (fadeOut <= 0) voice_ = -1;
}

bool AudioSource::isPlaying() const {
    return context().audio().isPlaying(voice_);
}

void AudioSource::setVolume(float v) {
    volume = v;
    appliedVolume_ = v;
    context().audio().setVolume(voice_, v);
}

void AudioSource::onEnable() {
    if (playOnEnable && !clip.empty()) play();
}

void AudioSource::onUpdate() {
    // Fields may be written directly (data, tweens); push the change to the channel.
    if (volume != appliedVolume_) setVolume(volume);
}

}  // namespace engine
