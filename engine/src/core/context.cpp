/*
 * Builds the engine's core services and owns them through unique pointers, so that they live and
 * die with the context.
 */
#include "engine/core/context.h"

#include "engine/audio/audio_device.h"
#include "engine/audio/mixers.h"
#include "engine/core/asset_library.h"
#include "engine/core/handle.h"
#include "engine/core/load_rules.h"
#include "engine/platform/preferences.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_library.h"
#include "ui/font_library.h"

namespace engine {

// Members are built in the order the class declares them, not the order written here. The audio
// device dereferences mixers_ and the preferences are given dataFolder_, so both must be declared
// before their users.
Context::Context()
    : handles_(std::make_unique<detail::HandleTable>()),
      screen_(std::make_unique<Screen>()),
      mixers_(std::make_unique<Mixers>()),
      audio_(std::make_unique<AudioDevice>(*mixers_)),
      sprites_(std::make_unique<SpriteLibrary>()),
      fonts_(std::make_unique<FontLibrary>()),
      preferences_(std::make_unique<Preferences>(dataFolder_)),
      loadRules_(std::make_unique<LoadRules>()),
      assets_(std::make_unique<AssetLibrary>(this)) {}

Context::~Context() {
    // The application's services go first: they may hold objects from the libraries below.
    slots_.clear();
}

}  // namespace engine
