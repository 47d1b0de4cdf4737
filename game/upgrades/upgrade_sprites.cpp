#include "game/upgrades/upgrade_sprites.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/sprite_library.h"
#include "game/art/game_sprites.h"

namespace dashlight {

namespace {
// A copy of a built-in white sprite, tinted; the copy keeps the source's size, pivot and borders.
void tinted(engine::SpriteLibrary& lib, const char* from, const std::string& to, engine::Color c) {
    const engine::SpriteImage* src = lib.find(from);
    if (!src) return;
    std::vector<uint32_t> px(src->pixels.size());
    for (size_t i = 0; i < px.size(); ++i) {
        engine::Color p = engine::unpackArgb(src->pixels[i]);
        px[i] = engine::packArgb({p.r * c.r, p.g * c.g, p.b * c.b, p.a * c.a});
    }
    engine::SpriteImage& out =
        lib.set(to, src->width, src->height, std::move(px), src->pixelsPerUnit, src->pivot);
    for (int k = 0; k < 4; ++k) out.border[k] = src->border[k];
}
// A padlock: a rounded body under a shackle, white, to tint in the scene.
void padlock(engine::SpriteLibrary& lib, const std::string& to) {
    constexpr int n = 64;
    std::vector<uint32_t> px(size_t(n) * n, 0);
    auto coverage = [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); };  // d: signed distance in px
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // Body: a rounded box from (14, 28) to (50, 58).
            const float bx = std::max(std::abs(fx - 32) - 12.0f, 0.0f),
                        by = std::max(std::abs(fy - 43) - 9.0f, 0.0f);
            const float body = std::sqrt(bx * bx + by * by) - 6.0f;
            // Shackle: the upper half of a ring around (32, 28), and its legs down into the body.
            const float ring =
                std::abs(std::sqrt((fx - 32) * (fx - 32) + (fy - 26) * (fy - 26)) - 12.0f) - 3.5f;
            const float shackle = fy <= 26 ? ring : std::abs(std::abs(fx - 32) - 12.0f) - 3.5f;
            // The keyhole, cut out of the body.
            const float hole = std::sqrt((fx - 32) * (fx - 32) + (fy - 41) * (fy - 41)) - 4.0f;
            float a = std::max(coverage(body), fy <= 34 ? coverage(shackle) : 0.0f);
            a *= 1.0f - coverage(hole) * coverage(body);
            px[size_t(y) * n + size_t(x)] = engine::packArgb({1, 1, 1, a});
        }
    }
    lib.set(to, n, n, std::move(px));
}
}  // namespace

void EnsureUpgradeSprites(engine::SpriteLibrary& lib) {
    // Made once a library: the first sprite made marks the rest as there.
    if (lib.find("sprites/upgrades/node")) return;
    // The copies are tinted from the game's own sprites.
    registerGameSprites(lib);
    const engine::Color gold{1.0f, 0.78f, 0.3f, 1}, paleGold{1.0f, 0.92f, 0.6f, 1};
    const engine::Color steel{0.45f, 0.55f, 0.7f, 1}, cyan{0.5f, 0.9f, 1.0f, 1};
    const engine::Color gray{0.42f, 0.45f, 0.52f, 0.8f};
    tinted(lib, "sprites/ring-thin", "sprites/upgrades/node", steel);
    tinted(lib, "sprites/ring", "sprites/upgrades/node-selected", cyan);
    tinted(lib, "sprites/ring", "sprites/upgrades/node-owned", gold);
    tinted(lib, "sprites/spiky-ring", "sprites/upgrades/node-owned-selected", paleGold);
    tinted(lib, "sprites/bar", "sprites/upgrades/arrow-gold", gold);
    tinted(lib, "sprites/bar", "sprites/upgrades/arrow-gray", gray);
    tinted(lib, "sprites/panel", "sprites/upgrades/evolve-owned", gold);
    tinted(lib, "sprites/panel", "sprites/upgrades/evolve-locked", gray);
    padlock(lib, "sprites/upgrades/lock");
    for (const char* icon : {"chevron", "diamond", "icon-map", "ring", "target", "hexagon", "triangle",
                             "star-small", "star-large"}) {
        const std::string src = std::string("sprites/") + icon;
        tinted(lib, src.c_str(), "sprites/upgrades/" + std::string(icon) + "-locked", gray);
        tinted(lib, src.c_str(), "sprites/upgrades/" + std::string(icon) + "-owned", paleGold);
    }
}

}  // namespace dashlight
