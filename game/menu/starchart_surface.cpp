/*
 * Gives an object a sprite backed by its own render target, and finds where a ray along +z meets
 * the nearest such panel. The hit test uses position and Size alone, so rotation and scale play no
 * part.
 */
#include "game/menu/starchart_surface.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace dashlight {

void StarchartSurface::onCreate() {
    texture_ = std::make_unique<engine::RenderTarget>(context().sprites(), std::clamp(Width, 1, 4096),
                                                      std::clamp(Height, 1, 4096));
    auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
    if (!sr) sr = gameObject().addComponent<engine::SpriteRenderer>();
    sr->sprite.path = texture_->spritePath();
    sr->size = Size;
    sr->sortingLayer = "Background";
}

std::optional<engine::Vec2> StarchartSurface::Raycast(const engine::World& world, engine::Vec3 origin) {
    std::optional<engine::Vec2> best;
    float bestZ = 0;
    for (StarchartSurface* s : world.findAll<StarchartSurface>()) {
        const engine::Vec3 c = s->transform().position();
        if (c.z < origin.z) continue;  // behind the ray's start
        // Keeps the divisions below away from zero.
        if (s->Size.x <= 0 || s->Size.y <= 0) continue;
        // A panel 40 wide centred at x 0 gives an origin at x 10 a u of (10 + 20) / 40 = 0.75.
        const float u = (origin.x - (c.x - s->Size.x * 0.5f)) / s->Size.x;
        const float v = (origin.y - (c.y - s->Size.y * 0.5f)) / s->Size.y;
        if (u < 0 || u > 1 || v < 0 || v > 1) continue;
        // At equal depth the surface found first stays.
        if (!best || c.z < bestZ) {
            best = engine::Vec2{u, v};
            bestZ = c.z;
        }
    }
    return best;
}

}  // namespace dashlight
