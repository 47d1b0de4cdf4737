#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_shapes.h"

namespace engine {

// ---- levels

int SpriteImage::levelCount() const {
    buildLevels();
    return 1 + static_cast<int>(levels_.size());
}

const SpriteImage::Level& SpriteImage::level(int i) const {
    buildLevels();
    return levels_[static_cast<size_t>(i - 1)];
}

int SpriteImage::levelFor(float pw, float ph) const {
    buildLevels();
    int best = 0;
    // Only go down a level while it still covers the target: magnifying a little blurs less than
    // skipping texels shimmers.
    for (size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].width < pw || levels_[i].height < ph) break;
        best = static_cast<int>(i) + 1;
    }
    return best;
}

void SpriteImage::buildLevels() const {
    if (levelsVersion_ == version) return;
    levelsVersion_ = version;
    levels_.clear();
    // Sliced sprites are always drawn at full size (their corners keep their pixel size).
    if (hasBorder()) return;
    const std::vector<uint32_t>* src = &pixels;
    int sw = width, sh = height;
    while (sw >= 16 && sh >= 16) {
        Level l{sw / 2, sh / 2, {}};
        l.pixels.resize(static_cast<size_t>(l.width) * l.height);
        for (int y = 0; y < l.height; ++y) {
            for (int x = 0; x < l.width; ++x) {
                // Average in premultiplied form so transparent texels don't darken the edges.
                float a = 0, r = 0, g = 0, b = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        uint32_t p = (*src)[static_cast<size_t>(y * 2 + dy) * sw + (x * 2 + dx)];
                        float pa = (p >> 24) / 255.0f;
                        a += pa;
                        r += pa * ((p >> 16) & 255);
                        g += pa * ((p >> 8) & 255);
                        b += pa * (p & 255);
                    }
                }
                uint32_t out = 0;
                if (a > 0) {
                    auto c = [&](float v) { return static_cast<uint32_t>(std::min(255.0f, v / a + 0.5f)); };
                    out = static_cast<uint32_t>(a / 4 * 255 + 0.5f) << 24 | c(r) << 16 | c(g) << 8 | c(b);
                } else {
                    out = (*src)[static_cast<size_t>(y * 2) * sw + x * 2] & 0x00FFFFFFu;
                }
                l.pixels[static_cast<size_t>(y) * l.width + x] = out;
            }
        }
        levels_.push_back(std::move(l));
        src = &levels_.back().pixels;
        sw = levels_.back().width;
        sh = levels_.back().height;
    }
}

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
