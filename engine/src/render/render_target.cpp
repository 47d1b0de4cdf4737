/*
 * Offers a drawable pixel surface that is also a sprite in the library: the pixels live in the
 * library's image, and this class holds a pointer to it. Each change raises the image's version,
 * which is how the renderer's texture cache learns to upload again. Writes through data() don't,
 * so they must be followed by markChanged().
 */
#include "engine/render/render_target.h"

#include <algorithm>

#include "engine/render/sprite_library.h"

namespace engine {

namespace {
std::string uniquePath() {
    static int n = 0;
    return "rendertargets/" + std::to_string(++n);
}
}  // namespace

RenderTarget::RenderTarget(SpriteLibrary& library, int width, int height, std::string spritePath,
                           float pixelsPerUnit)
    : path_(spritePath.empty() ? uniquePath() : std::move(spritePath)) {
    width = std::max(1, width);
    height = std::max(1, height);
    // The pointer is kept for the target's whole life, so the library must outlive it.
    image_ =
        &library.set(path_, width, height, std::vector<uint32_t>(size_t(width) * height, 0), pixelsPerUnit);
}

RenderTarget::~RenderTarget() {
    // The sprite stays in the library (renderers may still hold it) but gives its memory back.
    image_->pixels.clear();
    // Clearing alone would keep the capacity allocated.
    image_->pixels.shrink_to_fit();
    // With zero size the renderer makes no texture for it, so the emptied pixels aren't read.
    image_->width = image_->height = 0;
    ++image_->version;
}

int RenderTarget::width() const { return image_->width; }
int RenderTarget::height() const { return image_->height; }

void RenderTarget::resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == image_->width && height == image_->height) return;
    image_->width = width;
    image_->height = height;
    // Old contents are lost, and pointers from data() may no longer hold.
    image_->pixels.assign(size_t(width) * height, 0);
    ++image_->version;
}

void RenderTarget::clear(Color c) {
    std::fill(image_->pixels.begin(), image_->pixels.end(), packArgb(c));
    ++image_->version;
}

Color RenderTarget::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= image_->width || y >= image_->height) return Color::clear();
    return unpackArgb(image_->pixels[size_t(y) * image_->width + x]);
}

void RenderTarget::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= image_->width || y >= image_->height) return;
    image_->pixels[size_t(y) * image_->width + x] = packArgb(c);
    ++image_->version;
}

uint32_t* RenderTarget::data() { return image_->pixels.data(); }
void RenderTarget::markChanged() { ++image_->version; }

void RenderTarget::blit(const Material& material, const PixelFn& fn) {
    const int w = image_->width, h = image_->height;
    const float iw = 1.0f / w, ih = 1.0f / h;
    uint32_t* out = image_->pixels.data();
    for (int y = 0; y < h; ++y) {
        // Samples at pixel centres with v pointing up: at height 4 the top row has v = 0.875.
        float v = 1 - (y + 0.5f) * ih;
        for (int x = 0; x < w; ++x) *out++ = packArgb(fn({(x + 0.5f) * iw, v}, material));
    }
    ++image_->version;
}

void RenderTarget::blitBuffer(const Material& material, const BufferFn& fn) {
    fn(*this, material);
    ++image_->version;
}

}  // namespace engine
