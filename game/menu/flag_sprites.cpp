/*
 * Paints three small language flags pixel by pixel and stores them in the sprite library under
 * fixed paths. EnsureFlagSprites hands a colour function for each flag to a shared helper, which
 * runs it over the pixel grid and adds the frame.
 */
#include "game/menu/flag_sprites.h"

#include <functional>
#include <vector>

#include "engine/render/sprite_library.h"

namespace dashlight {

namespace {
constexpr int kW = 60, kH = 40;

void flag(engine::SpriteLibrary& lib, const char* path,
          const std::function<engine::Color(int x, int y)>& at) {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A one-pixel dark frame keeps light flags readable on light panels.
            const bool edge = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
            // Pixels lie row by row, so x = 5, y = 2 lands at 2 * 60 + 5 = 125. Frame pixels never
            // ask the flag for a colour.
            px[y * kW + x] = engine::packArgb(edge ? engine::Color{0.1f, 0.1f, 0.15f, 1} : at(x, y));
        }
    lib.set(path, kW, kH, std::move(px), 100);
}
}  // namespace

void EnsureFlagSprites(engine::SpriteLibrary& lib) {
    // Drawn once a library: the first flag marks the others as there.
    if (lib.find("sprites/flags/en")) return;
    const engine::Color white{1, 1, 1, 1}, red{0.8f, 0.1f, 0.15f, 1};
    flag(lib, "sprites/flags/en", [&](int x, int y) {
        // Both bars are 8 pixels thick around the centre: columns 26 to 33 and rows 16 to 23.
        const bool cross = (x >= kW / 2 - 4 && x < kW / 2 + 4) || (y >= kH / 2 - 4 && y < kH / 2 + 4);
        return cross ? red : white;
    });
    flag(lib, "sprites/flags/de", [](int, int y) {
        // Integer division puts the limits at 13 and 26, so the last band takes the spare row: 13,
        // 13 and 14.
        if (y < kH / 3) return engine::Color{0.05f, 0.05f, 0.05f, 1};
        if (y < 2 * kH / 3) return engine::Color{0.85f, 0.0f, 0.0f, 1};
        return engine::Color{1.0f, 0.8f, 0.0f, 1};
    });
    flag(lib, "sprites/flags/fr", [](int x, int) {
        if (x < kW / 3) return engine::Color{0.0f, 0.2f, 0.6f, 1};
        if (x < 2 * kW / 3) return engine::Color{1, 1, 1, 1};
        return engine::Color{0.93f, 0.16f, 0.22f, 1};
    });
}

}  // namespace dashlight
