#include "game/services/test_ad_overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dashlight {

void TestAdOverlay::open(engine::World& world, bool rewarded, std::function<void()> onClose,
                         std::function<void()> onLeave) {
    close();
    onClose_ = std::move(onClose);
    onLeave_ = std::move(onLeave);
    engine::GameObject* root = world.createObject(rewarded ? "TestRewardedAdvertisement" : "TestAdvertisement");
    root->keepAcrossLoads();
    root_ = root;
}

void TestAdOverlay::close() {
    if (engine::GameObject* r = root_.get()) r->world().destroy(r);
    root_.reset();
}

bool TestAdOverlay::isOpen() const { return root_.get() != nullptr; }
engine::GameObject* TestAdOverlay::root() const { return root_.get(); }

void TestAdOverlay::pressClose() {
    if (isOpen() && onClose_) onClose_();
}

void TestAdOverlay::pressVisit() {
    if (isOpen() && onLeave_) onLeave_();
}

}  // namespace dashlight
