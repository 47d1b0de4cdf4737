#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_shapes.h"

namespace engine {

// ---- the library

SpriteLibrary& SpriteLibrary::instance() {
    static SpriteLibrary lib;
    return lib;
}

SpriteLibrary::SpriteLibrary() { addOwnSprites(); }

const SpriteImage* SpriteLibrary::find(std::string_view path) const {
    auto it = sprites_.find(std::string(path));
    return it == sprites_.end() ? nullptr : it->second.get();
}

SpriteImage* SpriteLibrary::findMutable(std::string_view path) {
    auto it = sprites_.find(std::string(path));
    return it == sprites_.end() ? nullptr : it->second.get();
}

SpriteImage& SpriteLibrary::set(const std::string& path, int width, int height, std::vector<uint32_t> pixels,
                                float pixelsPerUnit, Vec2 pivot) {
    auto& slot = sprites_[path];
    if (!slot) slot = std::make_unique<SpriteImage>();
    SpriteImage& s = *slot;
    s.name = path;
    s.width = width;
    s.height = height;
    s.pixels = std::move(pixels);
    s.pixels.resize(static_cast<size_t>(std::max(0, width)) * std::max(0, height));
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s.pivot = pivot;
    ++s.version;
    return s;
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, s] : sprites_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

SpriteImage& SpriteLibrary::add(const SpriteRecipe& recipe) {
    if (SpriteImage* existing = findMutable(recipe.name)) return *existing;
    std::vector<uint32_t> pixels;
    if (recipe.paint) pixels = recipe.paint(recipe.width, recipe.height);
    SpriteImage& s =
        set(recipe.name, recipe.width, recipe.height, std::move(pixels), recipe.pixelsPerUnit, recipe.pivot);
    if (recipe.border > 0) {
        for (int& b : s.border) b = recipe.border;
        ++s.version;
    }
    s.rotationInvariant = recipe.rotationInvariant;
    return s;
}

void SpriteLibrary::addOwnSprites() {
    // Across a line's width: a bright core fading to nothing at the edges. Tall enough that a wide
    // beam drawn without filtering (the software renderer samples triangles by nearest texel)
    // shows no bands. Line renderers with soft edges draw with it.
    add({.name = "sprites/line",
         .width = 4,
         .height = 256,
         .pixelsPerUnit = 256,
         .paint = alphaPainter([](Vec2 p, float) {
             float v = std::fabs(p.y) / 64.0f;  // p.y spans -64..64 for a 256-pixel-high sprite of width 4
             return shapes::smoothstep(1.0f, 0.35f, v);
         })});
    // A plain white square, for flat rectangles that take their colour from a tint.
    add({.name = "sprites/white", .width = 4, .height = 4, .pixelsPerUnit = 4, .paint = [](int w, int h) {
             return std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
         }});
}

}  // namespace engine
