/*
 * Lays out a tree of rectangles in canvas units, y up, and maps them to window units, y down.
 * layout sets the mapping (kx_, ky_, ox_, oy_), then walks the children depth first, writing each
 * UIRect and gathering enabled graphics with parents before children. raycast lays out again and
 * reads that list backwards. The point conversions use the mapping of the latest layout, so one
 * must have run before them.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scaleFor(Vec2 win) const {
    if (!scaleWithScreen) return scaleFactor > 0 ? scaleFactor : 1;
    float lw = std::log2(std::max(win.x, 1.0f) / std::max(referenceResolution.x, 1.0f));
    float lh = std::log2(std::max(win.y, 1.0f) / std::max(referenceResolution.y, 1.0f));
    // Blending logarithms makes doubling and halving cancel: ratios of 2 and 0.5 at a match of 0.5
    // give exp2(0) = 1, where a plain average would give 1.25.
    return std::exp2(lw + (lh - lw) * clamp01(matchWidthOrHeight));
}

Vec2 Canvas::sizeFor(Vec2 win) const {
    if (renderMode == CanvasRenderMode::World) return referenceResolution;
    float s = scaleFor(win);
    return {win.x / s, win.y / s};
}

void Canvas::layout() {
    layout(context().screen().size());
}

void Canvas::layout(Vec2 win) {
    graphics_.clear();
    Vec2 size = sizeFor(win);
    if (renderMode == CanvasRenderMode::Overlay) {
        kx_ = ky_ = scaleFor(win);
        ox_ = 0;
        // Canvas y 0 is the bottom edge, which is win.y in window units.
        oy_ = win.y;
    } else {
        Camera* cam = worldCamera ? worldCamera.get() : Camera::main(world());
        // Without a camera the graphics list stays empty, while the mapping and the rectangles
        // keep their previous values.
        if (!cam) return;
        const Transform& t = gameObject().transform();
        Vec3 s = t.lossyScale();
        // The object's position is the centre of the canvas, but the mapping starts at its
        // bottom-left corner.
        Vec2 origin = t.position().xy() - Vec2(size.x * s.x * 0.5f, size.y * s.y * 0.5f);
        Vec2 o = cam->worldToScreen(origin, win);
        float k = cam->unitsPerWorldUnit(win);
        kx_ = s.x * k;
        ky_ = s.y * k;
        ox_ = o.x;
        oy_ = o.y;
    }
    Rect whole{0, 0, size.x, size.y};
    if (auto* r = gameObject().getComponent<UIRect>()) {
        r->localRect_ = whole;
        r->screenRect_ = {ox_, oy_ - size.y * ky_, size.x * kx_, size.y * ky_};
        r->unitScale_ = {kx_, ky_};
    }
    for (auto& c : gameObject().components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) graphics_.push_back(g);
    for (GameObject* ch : gameObject().transform().children()) layoutNode(ch, whole, Affine{});
}

void Canvas::layoutNode(GameObject* obj, const Rect& parentLocal, const Affine& toCanvas) {
    // Returning here leaves out the whole subtree, whose rectangles are not updated.
    if (!obj->activeSelf() || obj->destroyed()) return;
    UIRect* r = obj->getComponent<UIRect>();
    Rect local = r ? r->place(parentLocal) : parentLocal;
    Affine a = toCanvas;
    Vec3 ls = obj->transform().localScale();
    if (ls.x != 1 || ls.y != 1) {
        // Scale about the pivot: q -> pv + (q - pv) * s, composed after the parent's mapping.
        Vec2 pivot = r ? r->pivot : Vec2(0.5f, 0.5f);
        Vec2 pv{local.x + local.w * pivot.x, local.y + local.h * pivot.y};
        // With an identity parent, a pivot at x = 50 and a scale of 2, tx is -50: x = 50 stays put
        // and x = 60 lands on 70.
        a.tx = toCanvas.sx * pv.x * (1 - ls.x) + toCanvas.tx;
        a.ty = toCanvas.sy * pv.y * (1 - ls.y) + toCanvas.ty;
        a.sx = toCanvas.sx * ls.x;
        a.sy = toCanvas.sy * ls.y;
    }
    if (r) {
        // A negative scale swaps the mapped corners, so they are sorted before a width and height
        // are taken.
        Vec2 p0 = a.apply({local.x, local.y}), p1 = a.apply({local.x + local.w, local.y + local.h});
        float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x);
        float y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
        r->localRect_ = local;
        r->screenRect_ = {ox_ + x0 * kx_, oy_ - y1 * ky_, (x1 - x0) * kx_, (y1 - y0) * ky_};
        r->unitScale_ = {std::fabs(a.sx) * kx_, std::fabs(a.sy) * ky_};
    }
    for (auto& c : obj->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) graphics_.push_back(g);
    for (GameObject* ch : obj->transform().children()) layoutNode(ch, local, a);
}

void Canvas::raycast(Vec2 p, Vec2 win, std::vector<Graphic*>& out) {
    layout(win);
    // Backwards, so children are reported before their parents and later siblings before earlier
    // ones.
    for (size_t i = graphics_.size(); i-- > 0;) {
        Graphic* g = graphics_[i];
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (g->rect().screenRect().contains(p)) out.push_back(g);
    }
}

Vec2 Canvas::screenToCanvas(Vec2 s) const { return {(s.x - ox_) / kx_, (oy_ - s.y) / ky_}; }
Vec2 Canvas::canvasToScreen(Vec2 c) const { return {ox_ + c.x * kx_, oy_ - c.y * ky_}; }

bool Canvas::isRoot() const {
    for (GameObject* o = gameObject().transform().parent(); o; o = o->transform().parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onUpdate() { UISystem::ensure(world()).process(); }

}  // namespace engine
