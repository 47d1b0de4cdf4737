#pragma once
// The chart surface of image mode: a flat panel facing the camera, behind the icons, that shows the
// chart image (its render texture). A ray from a point along +z hits it when the point lies over
// the panel, at the texture coordinate under the point.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/render_target.h"

namespace engine {
class World;
}

namespace dashlight {

class StarchartSurface : public engine::Component {
  public:
    // World size of the panel, centred on its object.
    engine::Vec2 Size{40, 40};
    // Pixels of the chart image.
    int Width = 256, Height = 256;

    engine::RenderTarget* texture() { return texture_.get(); }

    // The texture coordinate (0..1, origin bottom-left) where a ray from origin along +z meets the
    // nearest surface in front of it, if any.
    static std::optional<engine::Vec2> Raycast(const engine::World& world, engine::Vec3 origin);

    void onCreate() override;

    static void fields(engine::Fields<StarchartSurface>& f) {
        f("Size", &StarchartSurface::Size)("Width", &StarchartSurface::Width)("Height",
                                                                              &StarchartSurface::Height);
    }

  private:
    std::unique_ptr<engine::RenderTarget> texture_;
};

}  // namespace dashlight
