#include "engine/render/sprite_image.h"

#include <algorithm>
#include <utility>

namespace engine {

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

}  // namespace engine
