#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_shapes.h"

namespace engine {

// ---- the library

SpriteLibrary::SpriteLibrary() { addOwnSprites(); }

SpriteImage* SpriteLibrary::lookup(std::string_view path) const {
    std::string key(path);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.get();
    auto pending = recipes_.find(key);
    if (pending == recipes_.end()) return nullptr;
    SpriteRecipe recipe = std::move(pending->second);
    recipes_.erase(pending);
    return &paint(recipe);
}

const SpriteImage* SpriteLibrary::find(std::string_view path) const { return lookup(path); }

SpriteImage* SpriteLibrary::findMutable(std::string_view path) { return lookup(path); }

SpriteImage& SpriteLibrary::set(const std::string& path, int width, int height, std::vector<uint32_t> pixels,
                                float pixelsPerUnit, Vec2 pivot) {
    lookup(path);  // a waiting recipe of that name is painted first, then replaced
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
    for (auto& [name, recipe] : recipes_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteLibrary::add(const SpriteRecipe& recipe) {
    if (sprites_.count(recipe.name) || recipes_.count(recipe.name)) return;
    recipes_.emplace(recipe.name, recipe);
}

SpriteImage& SpriteLibrary::paint(const SpriteRecipe& recipe) const {
    std::vector<uint32_t> pixels;
    if (recipe.paint) pixels = recipe.paint(recipe.width, recipe.height);
    SpriteImage& s = const_cast<SpriteLibrary*>(this)->set(recipe.name, recipe.width, recipe.height,
                                                           std::move(pixels), recipe.pixelsPerUnit, recipe.pivot);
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
