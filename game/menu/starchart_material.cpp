#include "game/menu/starchart_material.h"

#include <algorithm>
#include <cmath>

namespace dashlight {

engine::Color StarchartMaterial::Shade(engine::Vec2 p, bool imageMode) const {
    const auto& points = material_.getVectorArray("_Points");
    const auto& isStar = material_.getFloatArray("_IsStar");
    // The count is data: never read past either array, and never past the chart's capacity.
    size_t n = static_cast<size_t>(std::max(0, material_.getInt("_PointCount")));
    n = std::min({n, points.size(), isStar.size(), static_cast<size_t>(std::max(0, MaxPoints))});
    const float scale = imageMode ? material_.getFloat("_TextureWidth", 1) : 1;

    float glow = 0, haze = 0;
    const float g2 = std::max(GlowRadius * GlowRadius, 1e-6f);
    const float h2 = std::max(HazeRadius * HazeRadius, 1e-6f);
    for (size_t i = 0; i < n; ++i) {
        const float dx = p.x - points[i].x * scale, dy = p.y - points[i].y * scale;
        const float d2 = dx * dx + dy * dy;
        if (isStar[i] > 0.5f) {
            glow += std::exp(-d2 / g2);
        } else {
            // A haze with a soft edge: full near the filler, gone past its radius.
            float t = std::clamp(1.0f - d2 / h2, 0.0f, 1.0f);
            haze = std::max(haze, t * t * (3 - 2 * t));
        }
    }
    glow = std::min(1.0f, glow * GlowStrength);
    haze = std::min(1.0f, haze * HazeStrength);
    engine::Color c = BackgroundColor;
    c.r += (StarGlowColor.r - c.r) * glow * 0.6f;
    c.g += (StarGlowColor.g - c.g) * glow * 0.6f;
    c.b += (StarGlowColor.b - c.b) * glow * 0.6f;
    c.r += (HazeColor.r - c.r) * haze;
    c.g += (HazeColor.g - c.g) * haze;
    c.b += (HazeColor.b - c.b) * haze;
    c.a = 1;
    return c;
}

}  // namespace dashlight
