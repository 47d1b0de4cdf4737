/*
 * Plays the end of a run as a timed sequence: slow motion, a return to normal speed, then a card
 * with the results. Begin stores the figures on the live summary and starts the EndOfRun
 * coroutine, which calls showCard when its waits are over. The sequence changes the world's time
 * scale, so all its own timing uses unscaled time. The beating_ flag records that the scale is in
 * its hands, letting onDestroy restore normal speed if the scene goes away midway.
 */
#include "game/ui/run_summary.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/flow/game_manager.h"
#include "game/menu/localization_manager.h"

namespace dashlight {

RunSummary* RunSummary::current = nullptr;

namespace {

// Above the HUD and the pause control, under the advertisement.
constexpr int kSortingOrder = 25;

const std::string& translated(const std::string& key) {
    const GameManager* gm = GameManager::GetGameManager;
    return Translate(gm ? gm->ActiveLocalization.get() : nullptr, key);
}

// Rounds down, so 99.9 shows as 99 and a score is never displayed higher than it was.
std::string whole(float v) {
    return std::to_string(static_cast<long long>(std::floor(v)));
}

engine::Text* text(engine::GameObject* parent, const char* name, const std::string& s, float size, bool bold,
                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box, engine::Color c) {
    engine::GameObject* o = parent->world().createObject(name, parent);
    engine::UIRect::of(*o).anchorAt(anchor, position, box);
    auto* t = o->addComponent<engine::Text>();
    t->text = s;
    t->fontSize = size;
    t->bold = bold;
    t->color = c;
    return t;
}

}  // namespace

// Overwrites whatever newStars the caller passed: 12 stars at the start and 15 now give 3, and a
// lower count gives 0 instead of a negative number. Does nothing without an active summary.
void RunSummary::Begin(Figures figures, int starsNow) {
    RunSummary* s = current;
    if (!s || !s->gameObject().activeInHierarchy()) return;
    figures.newStars = std::max(0, starsNow - s->starsAtRunStart);
    s->figures_ = figures;
    s->startSequence(s->EndOfRun());
}

void RunSummary::onDestroy() {
    // A scene left in the middle of the beat must not keep its slow motion.
    if (beating_) world().time().timeScale = 1;
    if (current == this) current = nullptr;
}

// In real seconds: held at 0.15 speed until 0.36, eased back to full by 0.6, card at 0.8, card at
// full size by 1.0.
engine::Sequence RunSummary::EndOfRun() {
    // The beat: what is on screen, the death effect with it, all but stops, then eases back.
    beating_ = true;
    // Set before the time scale changes and cleared after it is restored, so onDestroy can undo
    // the slow motion at any point between.
    engine::Time& time = world().time();
    time.timeScale = beatTimeScale;
    const double start = time.unscaledTime;
    co_await engine::waitRealSeconds(beatSeconds * 0.6);
    while (time.unscaledTime - start < beatSeconds) {
        // Progress through the last 40% of the beat: at 0.48 s, t = 0.12 / 0.24 = 0.5 and the
        // scale is 0.15 + 0.85 * 0.5 = 0.575. The clamp covers a frame landing slightly outside
        // the range.
        const double t = (time.unscaledTime - start - beatSeconds * 0.6) / (beatSeconds * 0.4);
        // A pause pressed during the beat keeps the game stopped.
        if (time.timeScale != 0)
            time.timeScale = beatTimeScale + (1 - beatTimeScale) * std::clamp(t, 0.0, 1.0);
        co_await engine::nextFrame();
    }
    // The loop can end before the easing has reached 1, so normal speed is set outright, again
    // leaving a pause at 0.
    if (time.timeScale != 0) time.timeScale = 1;
    beating_ = false;
    // Waits out the remaining 0.2 s, since cardAfterSeconds is counted from the start of the beat,
    // not from its end.
    co_await engine::waitRealSeconds(std::max(0.0, cardAfterSeconds - beatSeconds));
    showCard();
    // The card settles in: a short growth from a little under its size.
    engine::GameObject* panel = card_.get() ? card_->transform().find("Panel") : nullptr;
    const double shown = time.unscaledTime;
    while (panel && time.unscaledTime - shown < 0.2) {
        const float s = 0.85f + 0.15f * static_cast<float>((time.unscaledTime - shown) / 0.2);
        panel->transform().setLocalScale({s, s, 1});
        co_await engine::nextFrame();
    }
    // The last frame of the growth usually stops short of full size, so the exact scale is set
    // here.
    if (panel) panel->transform().setLocalScale({1, 1, 1});
}

void RunSummary::showCard() {
    // One card per summary: a repeated call keeps the card that is up, along with the figures it
    // was built from.
    if (card_) return;
    engine::World& w = world();
    engine::GameObject* root = w.createObject("Summary Card", &gameObject());
    card_ = root;
    engine::UIRect::of(*root);
    root->addComponent<engine::Canvas>()->sortingOrder = kSortingOrder;

    // The field dims behind the card; taps pass through to nothing (the figure is gone).
    engine::GameObject* dim = w.createObject("Dim", root);
    engine::UIRect::of(*dim).stretch();
    auto* dimImage = dim->addComponent<engine::Image>();
    dimImage->color = {0.01f, 0.015f, 0.04f, 0.55f};
    dimImage->raycastTarget = false;

    engine::GameObject* panel = w.createObject("Panel", root);
    engine::UIRect::of(*panel).anchorAt({0.5f, 0.5f}, {0, 0}, {760, 640});
    auto* back = panel->addComponent<engine::Image>();
    back->sprite = {"sprites/panel"};
    back->color = {0.07f, 0.09f, 0.18f, 0.96f};
    back->raycastTarget = false;

    const engine::Color title{0.55f, 0.85f, 1.0f, 1}, label{0.7f, 0.75f, 0.86f, 1}, value{1, 1, 1, 1},
        gold{1.0f, 0.82f, 0.3f, 1};
    text(panel, "Title", translated("RUN OVER"), 72, true, {0.5f, 1}, {0, -40}, {700, 100}, title);
    struct Row {
        const char* name;
        std::string label, value;
        engine::Color color;
    };
    // Gold marks what the run achieved: a new best score, or at least one new star.
    const Row rows[] = {
        {"Score", translated("SCORE"), whole(figures_.score), value},
        {"Best", translated("BEST"), whole(figures_.best), figures_.newBest ? gold : value},
        {"Level", translated("LEVEL"), std::to_string(figures_.level), value},
        {"New Stars", translated("NEW STARS"), std::to_string(figures_.newStars),
         figures_.newStars > 0 ? gold : value},
    };
    // Offsets go down from the panel's top edge. Rows are 84 high with a step of 92, leaving gaps
    // of 8, so the four sit at -150, -242, -334 and -426.
    float y = -150;
    for (const Row& r : rows) {
        engine::GameObject* row = w.createObject(r.name, panel);
        engine::UIRect::of(*row).anchorAt({0.5f, 1}, {0, y}, {640, 84});
        text(row, "Label", r.label, 46, false, {0, 0.5f}, {0, 0}, {400, 84}, label)->alignment =
            engine::TextAlign::MiddleLeft;
        text(row, "Value", r.value, 56, true, {1, 0.5f}, {0, 0}, {300, 84}, r.color)->alignment =
            engine::TextAlign::MiddleRight;
        y -= 92;
    }
    // Anchored to the panel's bottom edge, so it stays clear of the rows stacked from the top.
    if (figures_.newBest)
        text(panel, "New Best", translated("NEW BEST!"), 44, true, {0.5f, 0}, {0, 46}, {700, 64}, gold);

    ++cardsShown;
    engine::logInfo("Run summary card shown: score " + whole(figures_.score) + ", best " +
                    whole(figures_.best) + ", level " + std::to_string(figures_.level) + ", new stars " +
                    std::to_string(figures_.newStars) + ".");
}

}  // namespace dashlight
