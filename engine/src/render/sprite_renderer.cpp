/*
 * Turns a sprite path into an image, remembered until the path changes, and passes it to the
 * renderer with the object's position, rotation and scale.
 */
#include "engine/render/sprite_renderer.h"
#include "engine/core/context.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "render/renderer.h"
#include "engine/render/sprite_library.h"

namespace engine {

const SpriteImage* SpriteRenderer::image() const {
    // A missing sprite is looked up again each time: a render target may publish it later.
    if (sprite.path != cachedPath_ || (!cached_ && !sprite.path.empty())) {
        // Compared before cachedPath_ is overwritten, so a name that stays missing is looked up on
        // each call but warned about once.
        bool changed = sprite.path != cachedPath_;
        cachedPath_ = sprite.path;
        cached_ = sprite.path.empty() ? nullptr : context().sprites().find(sprite.path);
        if (!cached_ && changed && !sprite.path.empty())
            logWarning("render: no sprite named \"" + sprite.path + "\"");
    }
    return cached_;
}

Vec2 SpriteRenderer::worldSize() const {
    Vec2 base = size;
    // One side at zero or below is enough to drop the whole size for the sprite's own.
    if (base.x <= 0 || base.y <= 0) {
        const SpriteImage* img = image();
        base = img ? img->worldSize() : Vec2(1, 1);
    }
    Vec3 s = gameObject().transform().lossyScale();
    return {base.x * std::fabs(s.x), base.y * std::fabs(s.y)};
}

void SpriteRenderer::draw(Renderer2D& r, const WorldView& view) {
    const SpriteImage* img = image();
    if (!img || color.a <= 0) return;
    const Transform& t = gameObject().transform();
    Vec3 s = t.lossyScale();
    Vec2 base = (size.x > 0 && size.y > 0) ? size : img->worldSize();
    Vec2 world{base.x * std::fabs(s.x), base.y * std::fabs(s.y)};
    // The size above uses absolute scale, so mirroring is carried here: flipX with a scale of -2
    // cancels out, leaving an unflipped sprite at double width.
    bool fx = flipX != (s.x < 0), fy = flipY != (s.y < 0);
    r.drawWorldSprite(*img, view, t.position().xy(), world, t.rotation(), fx, fy, color, additive);
}

}  // namespace engine
