#pragma once
// Base of widgets that draw: a colour and whether taps stop at it (raycastTarget). Every graphic
// lives on an object with a UIRect, added when missing.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"

namespace engine {

class UIPainter;
class UIRect;

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    template <class T>
    static void graphicFields(Fields<T>& f) {
        f("color", &Graphic::color);
        f("raycastTarget", &Graphic::raycastTarget);
    }

    UIRect& rect() const;
    // Draws at the rectangle of the last layout.
    virtual void draw(UIPainter& painter) = 0;

    void onCreate() override;

private:
    mutable Ref<UIRect> rect_;
};

}  // namespace engine
