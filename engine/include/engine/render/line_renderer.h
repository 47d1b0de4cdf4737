#pragma once
// A polyline in world space (or in the object's space): a width that may taper from start to end,
// colours blended along its length, soft edges by default so it reads as a beam of light.
#include <vector>

#include "engine/core/fields.h"
#include "engine/render/renderable.h"

namespace engine {

class LineRenderer : public Renderable {
public:
    std::vector<Vec3> points;
    float width = 0.1f;
    float endWidth = -1;  // negative: same as width
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool loop = false;
    bool useWorldSpace = true;  // false: points are relative to the object's transform
    bool additive = false;
    bool softEdges = true;

    static void fields(Fields<LineRenderer>& f) {
        f("points", &LineRenderer::points);
        f("width", &LineRenderer::width);
        f("endWidth", &LineRenderer::endWidth);
        f("startColor", &LineRenderer::startColor);
        f("endColor", &LineRenderer::endColor);
        f("loop", &LineRenderer::loop);
        f("useWorldSpace", &LineRenderer::useWorldSpace);
        f("additive", &LineRenderer::additive);
        f("softEdges", &LineRenderer::softEdges);
        renderableFields(f);
    }

    void setPositions(std::vector<Vec3> p) { points = std::move(p); }
    void setPosition(size_t i, Vec3 p) {
        if (i < points.size()) points[i] = p;
    }
    size_t positionCount() const { return points.size(); }

    void draw(Renderer2D& r, const WorldView& view) override;

private:
    std::vector<Vec2> px_;  // scratch: points in pixels
};

}  // namespace engine
