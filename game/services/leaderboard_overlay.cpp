/*
 * Builds the score screen from UI objects on demand and destroys it on closing, holding just a
 * reference to its root in between. show removes an earlier screen first, then hangs a
 * tap-catching backdrop and a panel of text lines under a root kept across loads. The backdrop's
 * listener captures this overlay, so the overlay must still exist whenever a tap can arrive.
 */
#include "game/services/leaderboard_overlay.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace dashlight {

namespace {

constexpr int kSortingOrder = 29000;  // over the game, under a test advertisement
constexpr float kRowHeight = 90;

// Positions count from the parent's top centre, so a line further down has a more negative y. The
// text is returned for callers that set more, such as bold or colour.
engine::Text* line(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                   engine::Vec2 position, engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    engine::GameObject* o = parent->world().createObject(name, parent);
    engine::UIRect::of(*o).anchorAt({0.5f, 1.0f}, position, {720, kRowHeight});
    auto* t = o->addComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    return t;
}

}  // namespace

void LeaderboardOverlay::show(engine::World& world, const std::vector<int64_t>& scores) {
    close();
    engine::GameObject* root = world.createObject("LeaderboardOverlay");
    root->keepAcrossLoads();
    root_ = root;
    engine::UIRect::of(*root);
    root->addComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

    // A tap anywhere closes it: the dimmed backdrop is one big button, and nothing above it
    // catches taps.
    engine::GameObject* back = world.createObject("Backdrop", root);
    engine::UIRect::of(*back).stretch();
    back->addComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
    back->addComponent<engine::Button>()->onClick.addListener([this] { close(); });

    engine::GameObject* panel = world.createObject("Panel", root);
    engine::UIRect::of(*panel).anchorAt({0.5f, 0.5f}, {}, {860, 1400});
    auto* panelImage = panel->addComponent<engine::Image>();
    panelImage->color = {0.1f, 0.12f, 0.2f, 0.96f};
    panelImage->raycastTarget = false;

    line(panel, "Title", "High Scores", 64, {0, -90})->bold = true;
    // Takes the first ten as given, relying on the caller's sorting. Row 1 sits at -230 and row 10
    // at -1040, which leaves room for the hint at -1320.
    size_t rows = std::min(scores.size(), kRowsShown);
    for (size_t i = 0; i < rows; ++i)
        line(panel, "Row " + std::to_string(i + 1), std::to_string(i + 1) + ".   " + std::to_string(scores[i]), 48,
             {0, -230 - kRowHeight * static_cast<float>(i)}, engine::TextAlign::MiddleLeft);
    if (rows == 0) line(panel, "Empty", "No scores yet", 48, {0, -260});
    line(panel, "Hint", "Tap to close", 36, {0, -1320})->color = {0.7f, 0.74f, 0.82f, 1};
}

// May be called with nothing open, as show does: without a root there is nothing to destroy.
void LeaderboardOverlay::close() {
    if (engine::GameObject* r = root_.get()) r->world().destroy(r);
    root_.reset();
}

bool LeaderboardOverlay::showing() const { return root_.get() != nullptr; }
engine::GameObject* LeaderboardOverlay::root() const { return root_.get(); }

}  // namespace dashlight
