#pragma once
// Rectangle layout for widgets, in canvas units with y up. A widget's rectangle is placed inside its
// parent's: the anchors pick points of the parent (0..1, from its bottom-left), the pivot is the
// point of the widget that sits at the anchor plus anchoredPosition, and sizeDelta is what the size
// adds to the anchors' spread (all of it when both anchors coincide). The object's local scale
// scales the widget and its children about the pivot. The canvas computes the results each layout.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class GameObject;

class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void fields(Fields<UIRect>& f) {
        f("anchorMin", &UIRect::anchorMin);
        f("anchorMax", &UIRect::anchorMax);
        f("pivot", &UIRect::pivot);
        f("anchoredPosition", &UIRect::anchoredPosition);
        f("sizeDelta", &UIRect::sizeDelta);
    }

    // The object's rect, added when it has none.
    static UIRect& of(GameObject& obj);

    // Where a rectangle with these settings lands inside parent (both in the same units, y up).
    static Rect place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                      Vec2 sizeDelta);
    Rect place(const Rect& parent) const {
        return place(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    }

    // ---- helpers for code that builds UI
    // Anchors, pivot and position at one point of the parent.
    UIRect& anchorAt(Vec2 anchor, Vec2 position = {}, Vec2 size = {100, 100});
    // Fills the parent, less the given margins.
    UIRect& stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // ---- results of the last layout
    // In the parent's units before this object's scale (the size the widget's children fill).
    const Rect& localRect() const { return localRect_; }
    Vec2 size() const { return {localRect_.w, localRect_.h}; }
    // In window units, origin top-left, y down: what is drawn and hit-tested.
    const Rect& screenRect() const { return screenRect_; }
    // Window units per unit of this widget's own size (canvas scale times the UI scales above).
    Vec2 unitScale() const { return unitScale_; }
    Canvas* canvas() const;

private:
    friend class Canvas;
    Rect localRect_{}, screenRect_{};
    Vec2 unitScale_{1, 1};
};

}  // namespace engine
