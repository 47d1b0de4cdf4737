#include "game/services/test_ad_overlay.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace dashlight {

namespace {

// Above every canvas of the game, so nothing beneath takes a tap while it is up.
constexpr int kSortingOrder = 30000;

engine::Text* label(engine::GameObject* parent, const char* name, const std::string& text, float size, bool bold,
                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box) {
    engine::GameObject* o = parent->world().createObject(name, parent);
    engine::UIRect::of(*o).anchorAt(anchor, position, box);
    auto* t = o->addComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    t->wrap = true;
    return t;
}

engine::Button* button(engine::GameObject* parent, const char* name, const std::string& caption, engine::Vec2 anchor,
                       engine::Vec2 position, engine::Vec2 box, engine::Color color) {
    engine::GameObject* o = parent->world().createObject(name, parent);
    engine::UIRect::of(*o).anchorAt(anchor, position, box);
    o->addComponent<engine::Image>()->color = color;
    auto* b = o->addComponent<engine::Button>();
    engine::Text* t = label(o, "Caption", caption, 44, true, {0.5f, 0.5f}, {}, box);
    t->color = engine::Color::white();
    return b;
}

}  // namespace

void TestAdOverlay::open(engine::World& world, bool rewarded, std::function<void()> onClose,
                         std::function<void()> onLeave) {
    close();
    onClose_ = std::move(onClose);
    onLeave_ = std::move(onLeave);

    engine::GameObject* root = world.createObject(rewarded ? "TestRewardedAdvertisement" : "TestAdvertisement");
    root->keepAcrossLoads();
    root_ = root;
    engine::UIRect::of(*root);
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;

    // The backdrop catches every tap that misses the buttons.
    engine::GameObject* back = world.createObject("Backdrop", root);
    engine::UIRect::of(*back).stretch();
    back->addComponent<engine::Image>()->color = {0.06f, 0.07f, 0.12f, 0.97f};

    label(root, "Label", Label, 80, true, {0.5f, 1.0f}, {0, -260}, {1000, 120})->color = {1.0f, 0.82f, 0.2f, 1};
    label(root, "Kind", rewarded ? "Rewarded" : "Interstitial", 48, false, {0.5f, 1.0f}, {0, -370}, {1000, 70})
        ->color = {0.8f, 0.84f, 0.92f, 1};
    label(root, "Body",
          rewarded ? "No real advertisement is shown.\nStay a moment to earn the reward."
                   : "No real advertisement is shown.",
          44, false, {0.5f, 0.5f}, {0, 40}, {900, 300})
        ->color = {0.8f, 0.84f, 0.92f, 1};

    engine::Button* closeButton =
        button(root, "Close", "Close", {1.0f, 1.0f}, {-150, -110}, {240, 120}, {0.25f, 0.27f, 0.35f, 1});
    closeButton->onClick.addListener([this] { pressClose(); });
    engine::Button* visit =
        button(root, "Visit", "Visit advertiser", {0.5f, 0.0f}, {0, 260}, {640, 140}, {0.16f, 0.45f, 0.85f, 1});
    visit->onClick.addListener([this] { pressVisit(); });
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
