/*
 * Plays one clip at a time on the shared audio device, keeping the voice number that later stop,
 * volume and state calls need.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"

namespace engine {

void AudioSource::play(float fadeIn) {
    AudioDevice& m = AudioDevice::instance();
    // The old voice must stop first, as its number is overwritten next.
    m.stop(voice_);
    voice_ = m.play(clip, group, volume, loop, fadeIn);
    appliedVolume_ = volume;
}

void AudioSource::stop(float fadeOut) {
    AudioDevice::instance().stop(voice_, fadeOut);
    // A fading voice keeps its number, so play() can still cut it off.
    if (fadeOut <= 0) voice_ = -1;
}

bool AudioSource::isPlaying() const { return AudioDevice::instance().isPlaying(voice_); }

void AudioSource::setVolume(float v) {
    volume = v;
    appliedVolume_ = v;
    AudioDevice::instance().setVolume(voice_, v);
}

void AudioSource::onEnable() {
    if (playOnEnable && !clip.empty()) play();
}

void AudioSource::onUpdate() {
    // Fields may be written directly (data, tweens); push the change to the channel.
    if (volume != appliedVolume_) setVolume(volume);
}

}  // namespace engine
