#pragma once
// How to make one procedural sprite: its name, size, pixels per unit, pivot, sliced borders and a
// painter that fills its pixels. SpriteLibrary::add paints a recipe once; the game keeps the recipes
// of its own sprites.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct SpriteRecipe {
    // Fills width x height pixels, ARGB8888, straight alpha, top row first.
    using Painter = std::function<std::vector<uint32_t>(int width, int height)>;

    std::string name;
    int width = 0, height = 0;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    int border = 0;  // the same on every side, in pixels, for sliced drawing; 0 for none
    bool rotationInvariant = false;
    Painter paint;
};

// A white sprite whose alpha is given per pixel centre, in sprite units: fn(p, unitsPerPixel), where
// unitsPerPixel lets the function antialias a distance (alpha = shapes::cover(d, upp)). The function
// is a template parameter, so each recipe's loop calls it directly (start-up paints a few million
// pixels).
template <class AlphaFn>
std::vector<uint32_t> paintAlpha(int w, int h, const AlphaFn& fn) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    float s = std::min(w, h) * 0.5f;
    float upp = 1.0f / s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Vec2 p{(x + 0.5f - w * 0.5f) / s, (h * 0.5f - (y + 0.5f)) / s};
            float a = clamp01(fn(p, upp));
            px[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(a * 255 + 0.5f) << 24 | 0x00FFFFFFu;
        }
    }
    return px;
}

// The painter of a white sprite with alpha from fn (see paintAlpha); fn is kept by value.
template <class AlphaFn>
SpriteRecipe::Painter alphaPainter(AlphaFn fn) {
    return [fn = std::move(fn)](int w, int h) { return paintAlpha(w, h, fn); };
}

}  // namespace engine
