/*
 * Registers the drawing, UI and audio components with the shared type registry, each under a text
 * name. It must run before anything looks these types up there by name.
 */
#include "engine/render/render_types.h"

#include "engine/audio/audio_listener.h"
#include "audio/audio_source.h"
#include "audio/music_tracks.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

void registerPresentationTypes() {
    // The names are plain strings, separate from the class names: renaming a class leaves its
    // registered name as it was, and a new component of this kind needs its own line here.
    auto& r = TypeRegistry::instance();
    r.addComponent<Camera>("Camera");
    r.addComponent<SpriteRenderer>("SpriteRenderer");
    r.addComponent<LineRenderer>("LineRenderer");
    r.addComponent<ParticleBurst>("ParticleBurst");
    r.addComponent<Canvas>("Canvas");
    r.addComponent<UIRect>("UIRect");
    r.addComponent<Text>("Text");
    r.addComponent<Image>("Image");
    r.addComponent<Button>("Button");
    r.addComponent<InputField>("InputField");
    r.addComponent<UISystem>("UISystem");
    r.addComponent<AudioListener>("AudioListener");
    r.addComponent<AudioSource>("AudioSource");
    r.addComponent<MusicTracks>("MusicTracks");
}

}  // namespace engine
