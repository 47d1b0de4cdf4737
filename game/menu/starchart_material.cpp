#include "game/menu/starchart_material.h"

#include <algorithm>
#include <cmath>

namespace dashlight {

StarchartMaterial::Pass StarchartMaterial::Prepare(bool imageMode) const {
    Pass pass;
    pass.mat = this;
    const auto& points = material_.getVectorArray("_Points");
    const auto& isStar = material_.getFloatArray("_IsStar");
    // The count is data: never read past either array, and never past the chart's capacity.
    size_t n = static_cast<size_t>(std::max(0, material_.getInt("_PointCount")));
    n = std::min({n, points.size(), isStar.size(), static_cast<size_t>(std::max(0, MaxPoints))});
    const float scale = imageMode ? material_.getFloat("_TextureWidth", 1) : 1;
    pass.points.reserve(n);
    for (size_t i = 0; i < n; ++i)
        pass.points.push_back({points[i].x * scale, points[i].y * scale, isStar[i] > 0.5f});
    pass.g2 = std::max(GlowRadius * GlowRadius, 1e-6f);
    pass.h2 = std::max(HazeRadius * HazeRadius, 1e-6f);
    // Past three radii a star's glow is below 1/8000: not worth an exponential.
    pass.glowReach2 = 9 * pass.g2;
    return pass;
}

engine::Color StarchartMaterial::Pass::shade(engine::Vec2 p) const {
    float glow = 0, haze = 0;
    for (const Point& q : points) {
        const float dx = p.x - q.x, dy = p.y - q.y;
        const float d2 = dx * dx + dy * dy;
        if (q.star) {
            if (d2 < glowReach2) glow += std::exp(-d2 / g2);
        } else if (d2 < h2) {
            // A haze with a soft edge: full near the filler, gone past its radius.
            const float t = 1.0f - d2 / h2;
            haze = std::max(haze, t * t * (3 - 2 * t));
        }
    }
    glow = std::min(1.0f, glow * mat->GlowStrength);
    haze = std::min(1.0f, haze * mat->HazeStrength);
    engine::Color c = mat->BackgroundColor;
    const engine::Color& s = mat->StarGlowColor;
    const engine::Color& h = mat->HazeColor;
    c.r += (s.r - c.r) * glow * 0.6f;
    c.g += (s.g - c.g) * glow * 0.6f;
    c.b += (s.b - c.b) * glow * 0.6f;
    c.r += (h.r - c.r) * haze;
    c.g += (h.g - c.g) * haze;
    c.b += (h.b - c.b) * haze;
    c.a = 1;
    return c;
}

engine::Color StarchartMaterial::Shade(engine::Vec2 p, bool imageMode) const {
    return Prepare(imageMode).shade(p);
}

}  // namespace dashlight
