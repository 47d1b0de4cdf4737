#pragma once
// Sprites addressed by path-like names ("sprites/glow"). The game adds its procedural sprites from
// recipes before anything is drawn; the library itself makes only the few its own renderers need
// ("sprites/line" for soft lines, "sprites/white"). Render targets publish their pixels here too, so
// a SpriteRenderer or a UI Image shows them by name. Tintable sprites are white with alpha, so their
// edges filter without dark fringes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite_image.h"
#include "engine/render/sprite_recipe.h"

namespace engine {

class SpriteLibrary {
public:
    // The library, with its own sprites drawn on first use.
    static SpriteLibrary& instance();

    const SpriteImage* find(std::string_view path) const;
    SpriteImage* findMutable(std::string_view path);
    // Adds a sprite or replaces the pixels of an existing one. The object keeps its address, so
    // pointers held by renderers stay valid.
    SpriteImage& set(const std::string& path, int width, int height, std::vector<uint32_t> pixels,
                     float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    // Paints a recipe's sprite unless one of that name is already here (then returns that one), so
    // adding the same recipes again is harmless and cheap.
    SpriteImage& add(const SpriteRecipe& recipe);
    std::vector<std::string> names() const;

private:
    SpriteLibrary();
    void addOwnSprites();
    std::unordered_map<std::string, std::unique_ptr<SpriteImage>> sprites_;
};

}  // namespace engine
