#pragma once
// Draws one sprite at its object's transform: tinted, optionally additive (for glow), flipped, and
// sized from the sprite's pixels per unit (or an explicit world size) times the object's scale.
#include "engine/core/fields.h"
#include "engine/render/renderable.h"

namespace engine {

struct SpriteImage;

class SpriteRenderer : public Renderable {
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool additive = false;
    bool flipX = false, flipY = false;
    Vec2 size{0, 0};  // world units before scale; zero means the sprite's own size

    static void fields(Fields<SpriteRenderer>& f) {
        f("sprite", &SpriteRenderer::sprite);
        f("color", &SpriteRenderer::color);
        f("additive", &SpriteRenderer::additive);
        f("flipX", &SpriteRenderer::flipX);
        f("flipY", &SpriteRenderer::flipY);
        f("size", &SpriteRenderer::size);
        renderableFields(f);
    }

    // The sprite's pixels, looked up by path (cached until the path changes); null when unknown.
    const SpriteImage* image() const;
    // World size including the object's scale (absolute values; negative scale flips).
    Vec2 worldSize() const;

    void draw(Renderer2D& r, const WorldView& view) override;

private:
    mutable std::string cachedPath_;
    mutable const SpriteImage* cached_ = nullptr;
};

}  // namespace engine
