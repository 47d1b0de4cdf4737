/*
 * Looks up the object's UIRect and remembers it, repeating the lookup if that reference becomes
 * null.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

UIRect& Graphic::rect() const {
    if (UIRect* r = rect_.get()) return *r;
    UIRect& r = UIRect::of(gameObject());
    rect_ = &r;
    return r;
}

void Graphic::onCreate() { rect(); }

}  // namespace engine
