#pragma once
// A sprite (or a plain rectangle when none is set) stretched over the widget. Sliced images keep a
// sprite's corners at their pixel size; filled images show only fillAmount of themselves: from one
// side (horizontal, vertical) or as a sweep about the centre (radial).
#include "engine/ui/graphic.h"
#include "engine/ui/named_enum.h"

namespace engine {

struct SpriteImage;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
DASHLIGHT_NAMED_ENUM_CODEC(ImageType, "\"Simple\", \"Sliced\" or \"Filled\"", "Simple", "Sliced", "Filled");
DASHLIGHT_NAMED_ENUM_CODEC(FillMethod, "\"Horizontal\", \"Vertical\" or \"Radial360\"", "Horizontal", "Vertical",
                           "Radial360");

class Image : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool additive = false;
    float pixelsPerUnitMultiplier = 1;  // sliced corners: larger values draw them smaller

    static void fields(Fields<Image>& f) {
        f("sprite", &Image::sprite);
        // "type" names the component in scene data, so the field goes by another name there.
        f("imageType", &Image::type);
        f("fillMethod", &Image::fillMethod);
        f("fillAmount", &Image::fillAmount);
        f("fillOrigin", &Image::fillOrigin);
        f("fillClockwise", &Image::fillClockwise);
        f("preserveAspect", &Image::preserveAspect);
        f("additive", &Image::additive);
        f("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
        graphicFields(f);
    }

    // A button swaps the sprite and tints through these without touching the image's own settings.
    SpriteRef overrideSprite;
    Color tint = Color::white();

    // The sprite drawn now (override first); null for a plain rectangle.
    const SpriteImage* activeSprite() const;
    void draw(UIPainter& painter) override;

private:
    mutable std::string cachedPath_;
    mutable const SpriteImage* cached_ = nullptr;
};

}  // namespace engine
