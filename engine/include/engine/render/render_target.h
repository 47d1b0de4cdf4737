#pragma once
// An RGBA pixel buffer the CPU draws into, published in the sprite library under a path so a
// SpriteRenderer or a UI Image can show it. A full-target pass runs a function for every pixel (or
// once over the whole buffer) with a material's properties.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {

class SpriteLibrary;

struct SpriteImage;

class RenderTarget {
public:
    // An empty path picks a unique one ("rendertargets/N").
    // Publishes its sprite in library.
    RenderTarget(SpriteLibrary& library, int width, int height, std::string spritePath = {},
                 float pixelsPerUnit = 100);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const;
    int height() const;
    const std::string& spritePath() const { return path_; }
    const SpriteImage& sprite() const { return *image_; }
    void resize(int width, int height);

    void clear(Color c);
    Color pixel(int x, int y) const;  // y = 0 is the top row
    void setPixel(int x, int y, Color c);
    // Raw ARGB8888 pixels, top row first; call markChanged after writing them.
    uint32_t* data();
    void markChanged();

    // Calls fn for every pixel with the uv of its centre (0..1, origin bottom-left) and writes the
    // colour it returns.
    using PixelFn = std::function<Color(Vec2 uv, const Material&)>;
    void blit(const Material& material, const PixelFn& fn);
    // Hands the whole buffer to fn (faster for passes that work row by row).
    using BufferFn = std::function<void(RenderTarget&, const Material&)>;
    void blitBuffer(const Material& material, const BufferFn& fn);

private:
    std::string path_;
    SpriteImage* image_;
};

}  // namespace engine
