#pragma once
// Sprites addressed by path-like names ("sprites/glow"). The built-in ones are drawn procedurally
// the first time the library is used; render targets publish their pixels here too, so a
// SpriteRenderer or a UI Image shows them by name. Tintable sprites are white with alpha, so their
// edges filter without dark fringes.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite_image.h"

namespace engine {

class SpriteLibrary {
public:
    // The library, with the built-in sprites drawn on first use.
    static SpriteLibrary& instance();

    const SpriteImage* find(std::string_view path) const;
    SpriteImage* findMutable(std::string_view path);
    // Adds a sprite or replaces the pixels of an existing one. The object keeps its address, so
    // pointers held by renderers stay valid.
    SpriteImage& set(const std::string& path, int width, int height, std::vector<uint32_t> pixels,
                     float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    std::vector<std::string> names() const;

private:
    SpriteLibrary();
    void generateBuiltIns();
    std::unordered_map<std::string, std::unique_ptr<SpriteImage>> sprites_;
};

}  // namespace engine
