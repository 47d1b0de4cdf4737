#pragma once
// One sprite's pixels, with its pivot, slicing border and halved copies for drawing small; and the
// ARGB8888 packing every sprite texture uses.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Packs a colour as ARGB8888 (the layout of every sprite texture).
inline uint32_t packArgb(Color c) {
    auto ch = [](float v) { return static_cast<uint32_t>(clamp01(v) * 255.0f + 0.5f); };
    return ch(c.a) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}
inline Color unpackArgb(uint32_t p) {
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, (p >> 24) / 255.0f};
}

struct SpriteImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;    // ARGB8888, straight alpha, top row first
    float pixelsPerUnit = 100;       // world size = pixels / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};          // 0..1 from the bottom-left
    int border[4] = {0, 0, 0, 0};    // left, bottom, right, top in pixels, for sliced drawing
    uint64_t version = 1;            // bumped when the pixels change; textures re-upload
    bool rotationInvariant = false;  // round about its centre: drawn unrotated at any angle

    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    bool hasBorder() const { return border[0] || border[1] || border[2] || border[3]; }

    // Halved copies, for drawing small without shimmer. Level 0 is the sprite itself.
    struct Level {
        int width, height;
        std::vector<uint32_t> pixels;
    };
    int levelCount() const;
    const Level& level(int i) const;  // i >= 1
    // The smallest level still at least this many pixels wide and high.
    int levelFor(float pixelWidth, float pixelHeight) const;

  private:
    void buildLevels() const;
    mutable std::vector<Level> levels_;
    mutable uint64_t levelsVersion_ = 0;
};

}  // namespace engine
