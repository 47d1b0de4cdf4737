#include "engine/ui/image.h"
#include "engine/core/context.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_painter.h"
#include "engine/ui/ui_rect.h"

namespace engine {

const SpriteImage* Image::activeSprite() const {
    const std::string& path = overrideSprite.empty() ? sprite.path : overrideSprite.path;
    if (path != cachedPath_ || (!cached_ && !path.empty())) {
        bool changed = path != cachedPath_;
        cachedPath_ = path;
        cached_ = path.empty() ? nullptr : context().sprites().find(path);
        if (!cached_ && changed && !path.empty()) logWarning("ui: no sprite named \"" + path + "\"");
    }
    return cached_;
}

namespace {

// The point where a ray from the centre of r at angle a (degrees, y up, counter-clockwise from
// the right) leaves the rectangle, in window units (y down).
Vec2 edgePoint(const Rect& r, float a) {
    float c = std::cos(a * kDeg2Rad), s = std::sin(a * kDeg2Rad);
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    float tx = std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e9f;
    float ty = std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e9f;
    float t = std::min(tx, ty);
    return {r.x + hw + c * t, r.y + hh - s * t};
}

// The rectangle shrunk to the sprite's shape, centred in it.
Rect fitAspect(Rect r, const SpriteImage& img) {
    float aspect = static_cast<float>(img.width) / img.height;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        r.x += (r.w - w) * 0.5f;
        r.w = w;
    } else {
        float h = r.w / aspect;
        r.y += (r.h - h) * 0.5f;
        r.h = h;
    }
    return r;
}

// Window pixels per sprite pixel for sliced corners.
float cornerScale(const UIRect& ur, float pixelsPerUnitMultiplier) {
    float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    return ur.unitScale().y / m;
}

// The filled part of a sliced bar: the share a of r from the fill's origin.
Rect slicedBarPart(const Rect& r, float a, FillMethod method, int fillOrigin) {
    Rect dst = r;
    if (method == FillMethod::Horizontal) {
        dst.w = r.w * a;
        if (fillOrigin == 1) dst.x = r.x + r.w - dst.w;
    } else {
        dst.h = r.h * a;
        if (fillOrigin != 1) dst.y = r.y + r.h - dst.h;
    }
    return dst;
}

// A horizontal or vertical fill: the share a of the rectangle and of the sprite, from the origin.
void fillAlongAxis(UIPainter& p, const Image& im, const SpriteImage* img, const Rect& r, float a, Color c) {
    Rect dst = r, uv{0, 0, 1, 1};
    if (im.fillMethod == FillMethod::Horizontal) {
        dst.w = r.w * a;
        uv.w = a;
        if (im.fillOrigin == 1) {  // from the right
            dst.x = r.x + r.w * (1 - a);
            uv.x = 1 - a;
        }
    } else {
        dst.h = r.h * a;
        uv.h = a;
        if (im.fillOrigin != 1) {  // from the bottom (screen y grows downwards)
            dst.y = r.y + r.h * (1 - a);
            uv.y = 1 - a;
        }
    }
    p.fillSprite(img, dst, uv, c, im.additive);
}

// The fan of a radial fill: the centre, then the boundary from the start angle through every corner
// passed. Returns the number of points.
int radialFan(const Rect& r, float start, float sweep, Vec2 (&pts)[48]) {
    int n = 0;
    pts[n++] = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    auto add = [&](float ang) {
        if (n < 48) pts[n++] = edgePoint(r, ang);
    };
    const float cornerAngles[4] = {std::atan2(r.h, r.w) * kRad2Deg, 180 - std::atan2(r.h, r.w) * kRad2Deg,
                                   180 + std::atan2(r.h, r.w) * kRad2Deg,
                                   360 - std::atan2(r.h, r.w) * kRad2Deg};
    add(start);
    // Walk in steps of at most 45 degrees, stopping at corners so the edges stay straight.
    float from = start, to = start + sweep, dir = sweep < 0 ? -1.0f : 1.0f;
    float cur = from;
    while ((to - cur) * dir > 1e-4f) {
        float next = cur + dir * 45;
        if ((next - to) * dir > 0) next = to;
        for (float ca : cornerAngles) {
            // The corner's angle, moved into the window just ahead of cur.
            float k = ca;
            while ((k - cur) * dir <= 1e-4f) k += 360 * dir;
            while ((k - cur) * dir > 360) k -= 360 * dir;
            if ((next - k) * dir > 1e-4f) next = k;
        }
        add(next);
        cur = next;
    }
    return n;
}

// A radial fill: a sweep of the share a about the centre, from the origin's side.
void fillRadial(UIPainter& p, const Image& im, const SpriteImage* img, const Rect& r, float a, Color c) {
    static const float starts[4] = {-90, 0, 90, 180};
    float start = starts[std::clamp(im.fillOrigin, 0, 3)];
    float sweep = 360 * a * (im.fillClockwise ? -1 : 1);
    Vec2 pts[48], uvs[48];
    int n = radialFan(r, start, sweep, pts);
    for (int i = 0; i < n; ++i) uvs[i] = {(pts[i].x - r.x) / r.w, (pts[i].y - r.y) / r.h};
    p.fillPolygon(img, pts, uvs, n, c, im.additive);
}

}  // namespace

void Image::draw(UIPainter& p) {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    if (c.a <= 0) return;
    const UIRect& ur = rect();
    Rect r = ur.screenRect();
    if (r.w <= 0 || r.h <= 0) return;
    const SpriteImage* img = activeSprite();
    if (img && (img->width <= 0 || img->height <= 0)) return;
    if (preserveAspect && img) r = fitAspect(r, *img);

    if (type == ImageType::Sliced && img && img->hasBorder()) {
        p.fillSliced(*img, r, cornerScale(ur, pixelsPerUnitMultiplier), c, additive);
        return;
    }
    // A full bar of a sliced sprite still goes through the sliced fill below, so its ends stay round.
    bool slicedBar = img && img->hasBorder() && fillMethod != FillMethod::Radial360;
    if (type != ImageType::Filled || (fillAmount >= 1 && !slicedBar)) {
        p.fillSprite(img, r, Rect{0, 0, 1, 1}, c, additive);
        return;
    }
    float a = clamp01(fillAmount);
    if (a <= 0) return;
    if (slicedBar) {
        // A sliced sprite filled along an axis (a progress bar) keeps its rounded ends: it is drawn
        // sliced into the filled part rather than cut.
        p.fillSliced(*img, slicedBarPart(r, a, fillMethod, fillOrigin),
                     cornerScale(ur, pixelsPerUnitMultiplier), c, additive);
    } else if (fillMethod == FillMethod::Radial360) {
        fillRadial(p, *this, img, r, a, c);
    } else {
        fillAlongAxis(p, *this, img, r, a, c);
    }
}

}  // namespace engine
