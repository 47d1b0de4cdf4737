#pragma once
// Base of everything drawn in the world: a sorting layer and an order within it. Ties are drawn
// farther first (higher z), then in creation order, so a frame always draws the same way.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render/sorting_layers.h"

namespace engine {

class Renderer2D;
struct WorldView;

class Renderable : public Component {
public:
    std::string sortingLayer = "Default";
    int orderInLayer = 0;

    template <class T>
    static void renderableFields(Fields<T>& f) {
        f("sortingLayer", &Renderable::sortingLayer).refers(RefKind::SortingLayer);
        f("orderInLayer", &Renderable::orderInLayer);
    }

    int sortingLayerIndex() const {
        // Cached: the name rarely changes, and the renderer asks every frame.
        if (cachedLayerName_ != sortingLayer) {
            cachedLayerName_ = sortingLayer;
            cachedLayer_ = SortingLayers::index(sortingLayer);
        }
        return cachedLayer_;
    }

    // Draws itself through the renderer (which culls what is out of view).
    virtual void draw(Renderer2D& r, const WorldView& view) = 0;

private:
    mutable std::string cachedLayerName_ = "\x01";
    mutable int cachedLayer_ = 0;
};

}  // namespace engine
