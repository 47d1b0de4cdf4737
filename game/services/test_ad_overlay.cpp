/*
 * Builds a test advertisement out of engine UI objects and passes presses of its two buttons on to
 * callbacks. open() creates the object tree with empty positions and boxes, then layout() finds
 * the children by name and gives them their sizes, so the names used in both places have to match.
 * Both depend on root_: once it is null, layout() and the press methods do nothing. Taking the
 * overlay down is the job of close(), which runs neither callback.
 */
#include "game/services/test_ad_overlay.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace dashlight {

namespace {

// Above every canvas of the game, so nothing beneath takes a tap while it is up.
constexpr int kSortingOrder = 30000;
// Font sizes at a short side of 1080 canvas units.
constexpr float kLabelSize = 80, kKindSize = 48, kBodySize = 44;

engine::Text* label(engine::GameObject* parent, const char* name, const std::string& text, float size,
                    bool bold, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box) {
    engine::GameObject* o = parent->world().createObject(name, parent);
    engine::UIRect::of(*o).anchorAt(anchor, position, box);
    auto* t = o->addComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = bold;
    t->wrap = true;
    return t;
}

// The caption is a child object named "Caption"; layout() looks it up by that name to resize it
// along with its button.
engine::Button* button(engine::GameObject* parent, const char* name, const std::string& caption,
                       engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box, engine::Color color) {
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
    // An overlay that is still up is destroyed first; otherwise root_ would be overwritten and
    // nothing here could remove the old one.
    close();
    onClose_ = std::move(onClose);
    onLeave_ = std::move(onLeave);

    engine::GameObject* root =
        world.createObject(rewarded ? "TestRewardedAdvertisement" : "TestAdvertisement");
    root->keepAcrossLoads();
    root_ = root;
    engine::UIRect::of(*root);
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;

    // The backdrop catches every tap that misses the buttons.
    engine::GameObject* back = world.createObject("Backdrop", root);
    engine::UIRect::of(*back).stretch();
    back->addComponent<engine::Image>()->color = {0.06f, 0.07f, 0.12f, 0.97f};

    label(root, "Label", Label, kLabelSize, true, {0.5f, 1.0f}, {}, {})->color = {1.0f, 0.82f, 0.2f, 1};
    label(root, "Kind", rewarded ? "Rewarded" : "Interstitial", kKindSize, false, {0.5f, 1.0f}, {}, {})
        ->color = {0.8f, 0.84f, 0.92f, 1};
    label(root, "Body",
          rewarded ? "No real advertisement is shown.\nStay a moment to earn the reward."
                   : "No real advertisement is shown.",
          kBodySize, false, {0.5f, 1.0f}, {}, {})
        ->color = {0.8f, 0.84f, 0.92f, 1};

    engine::Button* closeButton =
        button(root, "Close", "Close", {1.0f, 1.0f}, {}, {}, {0.25f, 0.27f, 0.35f, 1});
    // The listeners hold a plain pointer to this object, so it has to outlive the buttons made
    // here.
    closeButton->onClick.addListener([this] { pressClose(); });
    engine::Button* visit =
        button(root, "Visit", "Visit advertiser", {0.5f, 1.0f}, {}, {}, {0.16f, 0.45f, 0.85f, 1});
    visit->onClick.addListener([this] { pressVisit(); });

    // No window has this size, so layout() cannot take its early return. Without the reset,
    // reopening in an unchanged window would leave the new objects with their empty boxes.
    laidOutFor_ = {-1, -1};
    layout(engine::UISystem::windowSizeOf(world));
}

void TestAdOverlay::layout(engine::Vec2 window) {
    engine::GameObject* root = root_.get();
    // An empty window returns before laidOutFor_ is written, so the last layout stays in place and
    // the next usable size is still compared with it.
    if (!root || window.x <= 0 || window.y <= 0) return;
    if (window.x == laidOutFor_.x && window.y == laidOutFor_.y) return;
    laidOutFor_ = window;
    auto* canvas = root->getComponent<engine::Canvas>();
    const engine::Vec2 size = canvas ? canvas->sizeFor(window) : window;
    // Everything is sized from the short side, so both orientations keep the same proportions.
    const float u = std::min(size.x, size.y) / 1080.0f;
    // On a canvas of 1080 by 1920, u is 1, the margin 36 and the width 1008. Turned to 1920 by
    // 1080, u is still 1 but the width becomes 1848.
    const float margin = 36 * u;
    const float width = size.x - 2 * margin;

    auto place = [](engine::GameObject* o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box) {
        if (o) engine::UIRect::of(*o).anchorAt(anchor, position, box);
    };
    auto textOf = [](engine::GameObject* o) { return o ? o->getComponent<engine::Text>() : nullptr; };
    engine::GameObject* labelObject = root->transform().find("Label");
    engine::GameObject* kindObject = root->transform().find("Kind");
    engine::GameObject* bodyObject = root->transform().find("Body");
    engine::GameObject* closeObject = root->transform().find("Close");
    engine::GameObject* visitObject = root->transform().find("Visit");

    // The close button holds the top right corner; the column starts below it.
    const engine::Vec2 closeBox{240 * u, 110 * u};
    // Positions give the centre of a box, so half its size is added to the margin. With u at 1 the
    // centre lies at (-156, -91) from the corner, which leaves 36 units free at the top and the
    // right.
    place(closeObject, {1, 1}, {-margin - closeBox.x * 0.5f, -margin - closeBox.y * 0.5f}, closeBox);
    if (engine::Text* t = textOf(closeObject ? closeObject->transform().find("Caption") : nullptr)) {
        t->fontSize = 44 * u;
        engine::UIRect::of(t->gameObject()).anchorAt({0.5f, 0.5f}, {}, closeBox);
    }
    // One margin above the close button and one below it: 72 + 110 = 182 with u at 1. A canvas
    // 1920 high then has 1920 - 182 - 36 = 1702 units left for the column.
    const float top = margin * 2 + closeBox.y;
    const float available = size.y - top - margin;

    // A text's font shrinks until its longest line fits the width; wrapped text gets the lines it
    // needs.
    struct Item {
        engine::GameObject* object;
        float size;
        float height = 0;
        float gapAfter;
    };
    // Array order is the order from top to bottom. The advertiser's button has a fixed height and
    // no font size of its own here, since measure() treats its caption separately.
    Item items[] = {{labelObject, kLabelSize * u, 0, 24 * u},
                    {kindObject, kKindSize * u, 0, 40 * u},
                    {bodyObject, kBodySize * u, 0, 56 * u},
                    {visitObject, 0, 140 * u, 0}};
    const float visitWidth = std::min(640 * u, width);
    // Sets the font of one item and, for plain text, its height. Text 1200 wide in a width of 1008
    // may take 967.68, so a font of 80 drops to about 64.5. An item without a text keeps the
    // height it had.
    auto measure = [&](Item& it, float scale) {
        engine::Text* t = it.object == visitObject
                              ? textOf(visitObject ? visitObject->transform().find("Caption") : nullptr)
                              : textOf(it.object);
        if (!t) return;
        const float boxWidth = it.object == visitObject ? visitWidth * scale : width;
        float font = (it.object == visitObject ? 44 * u : it.size) * scale;
        // Only explicit newlines are counted as lines below. With wrapping left on, the text could
        // break into more lines than its height allows for.
        t->wrap = false;
        // The widest line decides (the body may hold two).
        auto widest = [&](float f) {
            t->fontSize = f;
            float w = 0;
            std::string rest = t->text;
            size_t lines = 0;
            while (true) {
                size_t nl = rest.find('\n');
                engine::Text probe;
                // Without a newline nl is npos, and substr then takes all that remains. The last
                // line is therefore measured too, and an empty text still counts as one line.
                probe.text = rest.substr(0, nl);
                probe.fontSize = f;
                probe.bold = t->bold;
                w = std::max(w, probe.preferredSize(t->context().fonts()).x);
                ++lines;
                if (nl == std::string::npos) break;
                rest = rest.substr(nl + 1);
            }
            return std::pair<float, size_t>{w, lines};
        };
        auto [w, lines] = widest(font);
        if (w > boxWidth * 0.96f && w > 0) {
            font *= boxWidth * 0.96f / w;
            std::tie(w, lines) = widest(font);
        }
        t->fontSize = font;
        if (it.object != visitObject) it.height = font * 1.3f * static_cast<float>(lines);
    };
    for (Item& it : items) measure(it, 1);
    float total = 0;
    for (const Item& it : items) total += it.height + it.gapAfter;
    // Too tall for the window: the whole column shrinks together.
    const float scale = total > available && total > 0 ? available / total : 1;
    // A total of 1000 with 800 available gives a scale of 0.8. Text heights come from a new
    // measurement at the reduced starting font, not from a plain multiplication, so the total has
    // to be summed again.
    if (scale < 1) {
        for (Item& it : items) {
            it.gapAfter *= scale;
            if (it.object == visitObject)
                it.height *= scale;
            else
                measure(it, scale);
        }
        total = 0;
        for (const Item& it : items) total += it.height + it.gapAfter;
    }
    // Spare height is split evenly above and below the column. With top 182, 1702 available and a
    // total of 540.8, y starts at -762.6. The limit at zero keeps a tall column from starting
    // above top, where the close button is.
    float y = -(top + std::max(0.0f, (available - total) * 0.5f));
    for (const Item& it : items) {
        const float w = it.object == visitObject ? visitWidth * scale : width;
        // Here y is the upper edge of the item, so its centre lies half a height lower.
        place(it.object, {0.5f, 1}, {0, y - it.height * 0.5f}, {w, it.height});
        if (it.object == visitObject)
            if (engine::Text* t = textOf(visitObject ? visitObject->transform().find("Caption") : nullptr))
                engine::UIRect::of(t->gameObject()).anchorAt({0.5f, 0.5f}, {}, {w, it.height});
        y -= it.height + it.gapAfter;
    }
}

// Resetting the handle makes isOpen() false at once, so later presses have no effect even though
// the stored callbacks are kept until the next open().
void TestAdOverlay::close() {
    if (engine::GameObject* r = root_.get()) r->world().destroy(r);
    root_.reset();
}

bool TestAdOverlay::isOpen() const {
    return root_.get() != nullptr;
}
engine::GameObject* TestAdOverlay::root() const {
    return root_.get();
}

// Leaves the overlay up; the callback has to call close() if it should go. An empty callback makes
// the press do nothing.
void TestAdOverlay::pressClose() {
    if (isOpen() && onClose_) onClose_();
}

void TestAdOverlay::pressVisit() {
    if (isOpen() && onLeave_) onLeave_();
}

}  // namespace dashlight
