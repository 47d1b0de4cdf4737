/*
 * Tells the mixer whether a listener is active as this component is switched on and off.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/mixer.h"

namespace engine {

void AudioListener::onEnable() { Mixer::setListenerActive(true); }
void AudioListener::onDisable() { Mixer::setListenerActive(false); }

}  // namespace engine
