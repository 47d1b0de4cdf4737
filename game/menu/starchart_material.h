#pragma once
// The chart's material: a soft glow around every star and a dark haze around every filler, drawn
// from the points the main menu hands it. It reads
//   "_Points"       vector array, one entry per drawn record (world x, y, z in shader mode;
//                   texture u, v in image mode),
//   "_IsStar"       float array beside it: 1 for a star, 0 for a filler,
//   "_PointCount"   how many entries to read (never more than both arrays hold),
//   "_TextureWidth" image mode: the chart image's width in pixels.
// The tunables set the look; the properties are set in code.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace dashlight {

class StarchartMaterial : public engine::Asset {
  public:
    engine::Color BackgroundColor{0.02f, 0.03f, 0.08f, 1};
    engine::Color StarGlowColor{0.35f, 0.75f, 1.0f, 1};
    engine::Color HazeColor{0.0f, 0.0f, 0.01f, 1};
    // World units (shader mode) or pixels of the chart image (image mode).
    float GlowRadius = 3.5f;
    float HazeRadius = 6;
    float GlowStrength = 0.85f;
    float HazeStrength = 0.9f;
    // The array capacity of the chart; points beyond it are not drawn.
    int MaxPoints = 256;

    engine::Material& material() { return material_; }
    const engine::Material& material() const { return material_; }

    // The colour of the chart at p, in the units of the points (world units or image pixels). In
    // image mode pass the pixel position and the points are scaled by "_TextureWidth".
    engine::Color Shade(engine::Vec2 p, bool imageMode) const;

    // The properties read once for a whole pass, so shading a pixel reads no names.
    struct Pass {
        struct Point {
            float x, y;
            bool star;
        };
        std::vector<Point> points;
        float g2 = 1, h2 = 1, glowReach2 = 1;
        const StarchartMaterial* mat = nullptr;
        engine::Color shade(engine::Vec2 p) const;
    };
    Pass Prepare(bool imageMode) const;

    static void fields(engine::Fields<StarchartMaterial>& f) {
        f("BackgroundColor", &StarchartMaterial::BackgroundColor)("StarGlowColor",
                                                                  &StarchartMaterial::StarGlowColor);
        f("HazeColor", &StarchartMaterial::HazeColor)("GlowRadius", &StarchartMaterial::GlowRadius);
        f("HazeRadius", &StarchartMaterial::HazeRadius)("GlowStrength", &StarchartMaterial::GlowStrength);
        f("HazeStrength", &StarchartMaterial::HazeStrength)("MaxPoints", &StarchartMaterial::MaxPoints);
    }

  private:
    engine::Material material_{"Starchart"};
};

}  // namespace dashlight
