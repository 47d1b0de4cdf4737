#pragma once
// Registers the presentation components (rendering, UI, audio) by the names data files use:
// Camera, SpriteRenderer, LineRenderer, ParticleBurst, Canvas, UIRect, Text, Image, Button,
// InputField, UISystem, AudioListener, AudioSource and MusicTracks. Safe to call more than once.

namespace engine {

void registerPresentationTypes();

}  // namespace engine
