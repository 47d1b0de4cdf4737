#pragma once
// The root of a widget tree. Its canvas units come from a reference resolution: the scale follows
// the screen's width, its height, or a blend (matchWidthOrHeight 0 = width, 1 = height, blended in
// log space so halfway stays fair at any aspect). Overlay canvases draw over the world in screen
// space; World canvases sit at their object in the world (one canvas unit = the object's scale in
// world units) and are seen through a camera. Canvases draw in sortingOrder, later on top.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/ui/named_enum.h"

namespace engine {

class Camera;
class Graphic;
class GameObject;
class UIRect;

enum class CanvasRenderMode { Overlay, World };
DASHLIGHT_NAMED_ENUM_CODEC(CanvasRenderMode, "\"Overlay\" or \"World\"", "Overlay", "World");

class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    bool scaleWithScreen = true;  // false: a fixed scaleFactor of window units per canvas unit
    float scaleFactor = 1;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;  // World mode; empty means the main camera

    static void fields(Fields<Canvas>& f) {
        f("renderMode", &Canvas::renderMode);
        f("referenceResolution", &Canvas::referenceResolution);
        f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        f("scaleWithScreen", &Canvas::scaleWithScreen);
        f("scaleFactor", &Canvas::scaleFactor);
        f("sortingOrder", &Canvas::sortingOrder);
        f("worldCamera", &Canvas::worldCamera);
    }

    // Window units per canvas unit on an overlay canvas at this window size.
    float scaleFor(Vec2 windowSize) const;
    // The canvas's own size in canvas units.
    Vec2 sizeFor(Vec2 windowSize) const;

    // Lays out every active widget under the canvas and lists its graphics in draw order.
    void layout(Vec2 windowSize);
    void layout();  // at the current screen size
    // Graphics of the last layout, in draw order (parents before children, siblings in order).
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    // Raycast targets under a screen point, top first (lays out first).
    void raycast(Vec2 screenPoint, Vec2 windowSize, std::vector<Graphic*>& out);

    // Between window units (y down) and canvas units (y up) as of the last layout.
    Vec2 screenToCanvas(Vec2 screen) const;
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    // Not inside another canvas (nested canvases are drawn by the outer one).
    bool isRoot() const;

    // Lets the event system run before anything else this frame asks it.
    void onUpdate() override;

private:
    struct Affine {
        float sx = 1, sy = 1, tx = 0, ty = 0;  // canvas = s * local + t
        Vec2 apply(Vec2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
    };
    void layoutNode(GameObject* obj, const Rect& parentLocal, const Affine& toCanvas);
    // Canvas units to window units: x = ox + x*kx, y = oy - y*ky.
    float kx_ = 1, ky_ = 1, ox_ = 0, oy_ = 0;
    std::vector<Graphic*> graphics_;
};

}  // namespace engine
