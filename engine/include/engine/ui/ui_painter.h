#pragma once
// What a widget needs to draw itself. Rectangles and points are in window units (origin top-left,
// y down); the painter turns them into drawable pixels. The renderer implements it; tests can
// record the calls instead. The text alignment and runs it draws are kept with it.
#include <string_view>

#include "engine/core/math.h"

namespace engine {

struct SpriteImage;

// Where text sits in its rectangle.
enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextRun {
    std::string_view text;
    float size = 32;  // font size in window units
    bool bold = false;
    bool wrap = false;  // wrap at the rectangle's width (newlines always break)
    Rect rect;
    TextAlign align = TextAlign::MiddleCenter;
    Color color;
    bool caret = false;  // a text cursor after the last character
};

class UIPainter {
public:
    virtual ~UIPainter() = default;
    // A sprite (null: a solid rectangle) stretched over r; uv is the part of the sprite to use
    // (0..1, y down).
    virtual void fillSprite(const SpriteImage* sprite, const Rect& r, const Rect& uv, Color c, bool additive) = 0;
    // A sliced sprite: corners keep their size (borderScale window units per sprite pixel), edges
    // and centre stretch.
    virtual void fillSliced(const SpriteImage& sprite, const Rect& r, float borderScale, Color c, bool additive) = 0;
    // A convex polygon given as a fan around pts[0], textured by uvs (0..1, y down).
    virtual void fillPolygon(const SpriteImage* sprite, const Vec2* pts, const Vec2* uvs, int count, Color c,
                             bool additive) = 0;
    virtual void drawText(const TextRun& run) = 0;
};

}  // namespace engine
