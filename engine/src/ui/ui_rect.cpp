/*
 * Places widgets by anchors, which are fractions of the parent's rectangle, plus offsets in units.
 * place() does the arithmetic, while anchorAt() and stretch() fill in the fields for common
 * layouts and return the rect for chaining.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

UIRect& UIRect::of(GameObject& obj) {
    if (auto* r = obj.getComponent<UIRect>()) return *r;
    return *obj.addComponent<UIRect>();
}

// Parent {0, 0, 200, 100}, anchors and pivot {1, 1}, pos {-10, -10} and sizeDelta {50, 20} give
// {140, 70, 50, 20}: a box 10 units in from the far corner.
Rect UIRect::place(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 sizeDelta) {
    Vec2 lo{parent.x + parent.w * aMin.x, parent.y + parent.h * aMin.y};
    Vec2 hi{parent.x + parent.w * aMax.x, parent.y + parent.h * aMax.y};
    Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    // The pivot sits at the same fraction between the anchors as it does across the widget.
    Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + pos.x, lo.y + (hi.y - lo.y) * pivot.y + pos.y};
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

UIRect& UIRect::anchorAt(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

UIRect& UIRect::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Margins 10 left and 30 right in a width of 200 give a delta of -40 and a shift of -10, so
    // the widget spans 10 to 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return *this;
}

Canvas* UIRect::canvas() const {
    Canvas* found = nullptr;
    for (GameObject* o = &gameObject(); o; o = o->transform().parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;  // the outermost canvas draws
    return found;
}

}  // namespace engine
