#pragma once
// Paints the chart's background in shader mode: every frame the camera has moved, zoomed or the
// material has changed, a CPU pass shades a small image of the camera's view from the chart
// material, and a sprite stretched over the view shows it behind everything else.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/render_target.h"
#include "game/menu/starchart_material.h"

namespace dashlight {

class StarchartBackground : public engine::Component {
  public:
    engine::AssetRef<StarchartMaterial> Material;
    // Width of the shaded image in pixels; its height follows the screen's aspect.
    int Resolution = 192;
    // Depth of the backdrop, behind the icons.
    float Depth = 50;

    void onCreate() override;
    void onLateUpdate() override;

    // Shades the image now for this view (tests call it with a fixed view).
    void Paint(const engine::Rect& view);
    const engine::RenderTarget* target() const { return target_.get(); }

    static void fields(engine::Fields<StarchartBackground>& f) {
        f("Material", &StarchartBackground::Material)("Resolution", &StarchartBackground::Resolution);
        f("Depth", &StarchartBackground::Depth);
    }

  private:
    std::unique_ptr<engine::RenderTarget> target_;
    engine::Rect lastView_{};
    uint64_t lastVersion_ = ~0ull;
};

}  // namespace dashlight
