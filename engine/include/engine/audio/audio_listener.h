#pragma once
// The ears of the scene. Switching it off (disabling the component or deactivating its object)
// mutes every sound; switching it on brings them back at their set volumes.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
