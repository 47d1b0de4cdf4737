#include "game/ui/hud_free_area.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace dashlight {

namespace {

// Canvases from this sorting order up are overlays over the whole game, not HUD.
constexpr int kOverlayOrder = 1000;

void collect(const engine::GameObject& root, std::vector<engine::Rect>& out) {
    for (engine::Graphic* g : root.getComponentsInChildren<engine::Graphic>()) {
        if (!g->enabled() || g->color.a <= 0.01f) continue;
        if (auto* r = g->gameObject().getComponent<engine::UIRect>()) out.push_back(r->screenRect());
    }
}

}  // namespace

engine::Rect HudFreeArea::between(const std::vector<engine::Rect>& widgets, engine::Vec2 window) {
    float top = 0, bottom = window.y;
    for (const engine::Rect& r : widgets) {
        if (r.w <= 0 || r.h <= 0 || r.h > 0.45f * window.y) continue;
        if (r.y + r.h <= 0 || r.y >= window.y) continue;
        if (r.y + r.h * 0.5f < window.y * 0.5f)
            top = std::max(top, r.y + r.h);
        else
            bottom = std::min(bottom, r.y);
    }
    top = std::min(top, window.y * 0.4f);
    bottom = std::max(bottom, window.y * 0.6f);
    return {0, top, window.x, bottom - top};
}

engine::Rect HudFreeArea::of(engine::World& world, engine::Vec2 window) {
    std::vector<engine::Rect> widgets;
    for (engine::Canvas* canvas : world.findAll<engine::Canvas>()) {
        // The HUD is what sits on the screen over the field: not the labels that float in the world
        // beside stars, not the cards and flashes of the run's presentation, not an advertisement.
        if (canvas->renderMode == engine::CanvasRenderMode::World || canvas->gameObject().cosmetic() ||
            canvas->sortingOrder >= kOverlayOrder)
            continue;
        collect(canvas->gameObject(), widgets);
    }
    return between(widgets, window);
}

}  // namespace dashlight
