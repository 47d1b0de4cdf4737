#include "game/upgrades/expanding_ring.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace dashlight {

// At creation, not at the first frame: an effect made during an update is drawn that same frame.
void ExpandingRing::onCreate() {
    fullScale_ = transform().localScale();
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) alpha_ = sprite->color.a;
    apply(0);
}

void ExpandingRing::onUpdate() {
    age_ += world().time().dt();
    apply(Duration > 0 ? std::min(age_ / Duration, 1.0f) : 1.0f);
}

void ExpandingRing::apply(float t) {
    // Bright while it grows, gone as it reaches full size.
    const float eased = 1 - (1 - t) * (1 - t);
    const float s = StartScale + (1 - StartScale) * eased;
    transform().setLocalScale({fullScale_.x * s, fullScale_.y * s, fullScale_.z});
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>())
        sprite->color.a = alpha_ * (1 - t * t);
}

}  // namespace dashlight
