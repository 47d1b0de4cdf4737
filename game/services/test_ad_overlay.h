#pragma once
// The local advertising backend's screen: a full-screen canvas, clearly labelled as a test
// advertisement, with a close button and a button that follows the advertisement out of the game.
// It survives scene loads, since the game moves on while an interstitial is still up.
#include <functional>

#include "engine/core/handle.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace dashlight {

class TestAdOverlay {
public:
    static constexpr const char* Label = "TEST ADVERTISEMENT";

    void open(engine::World& world, bool rewarded, std::function<void()> onClose, std::function<void()> onLeave);
    void close();
    bool isOpen() const;
    engine::GameObject* root() const;
    // What the two buttons do.
    void pressClose();
    void pressVisit();

private:
    engine::Ref<engine::GameObject> root_;
    std::function<void()> onClose_, onLeave_;
};

}  // namespace dashlight
