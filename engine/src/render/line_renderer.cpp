#include "engine/render/line_renderer.h"
#include "engine/core/context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "render/renderer.h"
#include "engine/render/sprite_library.h"

namespace engine {

namespace {
SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}
}  // namespace

void LineRenderer::draw(Renderer2D& r, const WorldView& view) {
    if (points.size() < 2 || width <= 0) return;
    px_.clear();
    const Transform& t = gameObject().transform();
    for (const Vec3& p : points) px_.push_back(view.toPixels(useWorldSpace ? p.xy() : t.transformPoint(p.xy())));
    if (loop) px_.push_back(px_.front());
    const size_t n = px_.size();

    // Cumulative length, for blending width and colour along the line.
    float total = 0;
    for (size_t i = 1; i < n; ++i) total += Vec2::distance(px_[i - 1], px_[i]);
    if (total < 0.5f) return;

    float w0 = width * view.pixelsPerUnit;
    float w1 = (endWidth >= 0 ? endWidth : width) * view.pixelsPerUnit;
    // Soft edges fade out towards the sides: widen so the bright core keeps the stated width.
    float widen = softEdges ? 1.5f : 1.0f;

    // Wholly outside the view (a miter reaches at most the full widened width from its point).
    float margin = std::max(w0, w1) * widen;
    float x0 = px_[0].x, x1 = x0, y0 = px_[0].y, y1 = y0;
    for (const Vec2& p : px_)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    if (x1 + margin <= 0 || y1 + margin <= 0 || x0 - margin >= view.drawable.x ||
        y0 - margin >= view.drawable.y)
        return;

    auto& verts = r.scratchVertices();
    auto& idx = r.scratchIndices();
    verts.clear();
    idx.clear();
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += Vec2::distance(px_[i - 1], px_[i]);
        float f = along / total;
        // Miter join: the average of the neighbouring segment normals, stretched so the edges stay
        // parallel, but never beyond twice the width (sharp turns would spike).
        Vec2 dPrev = i > 0 ? (px_[i] - px_[i - 1]).normalized() : Vec2{};
        Vec2 dNext = i + 1 < n ? (px_[i + 1] - px_[i]).normalized() : Vec2{};
        if (loop && i == 0) dPrev = (px_[0] - px_[n - 2]).normalized();
        if (loop && i == n - 1) dNext = (px_[1] - px_[0]).normalized();
        Vec2 dir = (dPrev + dNext).normalized();
        if (dir.sqrLength() == 0) dir = dNext.sqrLength() > 0 ? dNext : dPrev;
        Vec2 normal{-dir.y, dir.x};
        Vec2 segNormal = dNext.sqrLength() > 0 ? Vec2{-dNext.y, dNext.x} : Vec2{-dPrev.y, dPrev.x};
        float cosA = std::max(0.5f, std::fabs(Vec2::dot(normal, segNormal)));
        float half = (w0 + (w1 - w0) * f) * 0.5f * widen / cosA;
        SDL_Color c = toSdl(Color::lerp(startColor, endColor, f));
        Vec2 a = px_[i] + normal * half, b = px_[i] - normal * half;
        verts.push_back({{a.x, a.y}, c, {f, 0}});
        verts.push_back({{b.x, b.y}, c, {f, 1}});
        if (i + 1 < n) {
            int k = static_cast<int>(i * 2);
            idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
    }
    const SpriteImage* tex = softEdges ? context().sprites().find("sprites/line") : nullptr;
    r.drawTriangles(tex, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()),
                    additive);
}

}  // namespace engine
