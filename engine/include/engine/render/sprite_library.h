#pragma once
// Sprites addressed by path-like names ("sprites/glow"). The game adds its procedural sprites as
// recipes before anything is drawn; the library itself has only the few its own renderers need
// ("sprites/line" for soft lines, "sprites/white"). A recipe is painted the first time its sprite is
// asked for: most worlds a test builds never draw, and each context has a library of its own. Render targets publish their pixels here too, so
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
    // With the library's own recipes, painted when first asked for.
    SpriteLibrary();

    const SpriteImage* find(std::string_view path) const;
    SpriteImage* findMutable(std::string_view path);
    // Adds a sprite or replaces the pixels of an existing one. The object keeps its address, so
    // pointers held by renderers stay valid.
    SpriteImage& set(const std::string& path, int width, int height, std::vector<uint32_t> pixels,
                     float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    // Keeps a recipe, to be painted when its sprite is first asked for, unless a sprite or a recipe
    // of that name is already here: adding the same recipes again is harmless and cheap.
    void add(const SpriteRecipe& recipe);
    std::vector<std::string> names() const;

private:
    void addOwnSprites();
    // The sprite of that name, painting its recipe first if it is still waiting.
    SpriteImage* lookup(std::string_view path) const;
    SpriteImage& paint(const SpriteRecipe& recipe) const;
    // Painting on first request changes no sprite a caller can see, so lookups stay const.
    mutable std::unordered_map<std::string, std::unique_ptr<SpriteImage>> sprites_;
    mutable std::unordered_map<std::string, SpriteRecipe> recipes_;
};

}  // namespace engine
