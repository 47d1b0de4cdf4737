#include "engine/audio/audio_listener.h"

#include "engine/audio/mixer.h"

namespace engine {

void AudioListener::onEnable() { Mixer::instance().setListenerActive(true); }
void AudioListener::onDisable() { Mixer::instance().setListenerActive(false); }

}  // namespace engine
