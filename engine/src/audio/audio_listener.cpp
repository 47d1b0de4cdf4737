/*
 * Makes sound audible while enabled; without an active listener the mixers give every group zero
 * gain.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/mixers.h"
#include "engine/core/context.h"

namespace engine {

void AudioListener::onEnable() {
    context().mixers().setListenerActive(true);
}
void AudioListener::onDisable() {
    context().mixers().setListenerActive(false);
}

}  // namespace engine
