/*
 * Keeps a sprite filled with a shaded picture of what the main camera sees. onCreate makes the
 * render target and points the sprite at it; onLateUpdate calls Paint when the view or the
 * material's version differs from the last painted one, then fits the sprite to the view every
 * frame.
 */
#include "game/menu/starchart_background.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace dashlight {

void StarchartBackground::onCreate() {
    const int w = std::clamp(Resolution, 8, 1024);
    // A provisional 16:9 height, 108 for a width of 192; Paint resizes the target to the screen's
    // real aspect.
    target_ = std::make_unique<engine::RenderTarget>(context().sprites(), w, std::max(8, w * 9 / 16));
    auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
    if (!sr) sr = gameObject().addComponent<engine::SpriteRenderer>();
    sr->sprite.path = target_->spritePath();
    sr->sortingLayer = "Background";
    sr->orderInLayer = -100;
}

void StarchartBackground::Paint(const engine::Rect& view) {
    if (!target_ || !Material) return;
    const StarchartMaterial* mat = Material.get();
    const engine::Vec2 screen = context().screen().size();
    const int w = std::clamp(Resolution, 8, 1024);
    // For example, a width of 192 on a 1080 by 1920 screen gives a height of 341.
    const int h = std::clamp(static_cast<int>(std::lround(w * screen.y / std::max(screen.x, 1.0f))), 8, 2048);
    if (target_->width() != w || target_->height() != h) target_->resize(w, h);
    const StarchartMaterial::Pass pass = mat->Prepare(false);
    target_->blit(mat->material(), [&](engine::Vec2 uv, const engine::Material&) {
        return pass.shade({view.x + uv.x * view.w, view.y + uv.y * view.h});
    });
    lastView_ = view;
    lastVersion_ = mat->material().version();
}

void StarchartBackground::onLateUpdate() {
    engine::Camera* cam = engine::Camera::main(world());
    if (!cam || !Material) return;
    const engine::Rect view = cam->viewRect(context().screen().size());
    const bool moved =
        view.x != lastView_.x || view.y != lastView_.y || view.w != lastView_.w || view.h != lastView_.h;
    // Tunables such as GlowRadius are plain members outside material(), so changing one does not
    // by itself cause a repaint.
    if (moved || Material->material().version() != lastVersion_) Paint(view);
    // The backdrop covers the view exactly, behind the icons.
    gameObject().transform().setPosition(engine::Vec3{view.x + view.w * 0.5f, view.y + view.h * 0.5f, Depth});
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>()) sr->size = {view.w, view.h};
}

}  // namespace dashlight
