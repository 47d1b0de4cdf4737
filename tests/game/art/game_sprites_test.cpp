// The game's sprites in the library: white with clear edges, sliced where they should be, the very
// same pixels from one build to the next, and smaller levels that keep their coverage.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/sprite_library.h"
#include "game/art/game_sprites.h"

using namespace engine;
using dashlight::registerGameSprites;

namespace {

TEST(SpriteLibrary, BuiltInShapesAreTintableWithClearEdges) {
    SpriteLibrary sprites;
    registerGameSprites(sprites);
    const char* names[] = {
        "sprites/glow",           "sprites/ring",       "sprites/disc",      "sprites/star-large",
        "sprites/star-small",     "sprites/chevron",    "sprites/bar",       "sprites/panel",
        "sprites/icon-play",      "sprites/icon-pause", "sprites/icon-back", "sprites/icon-sound-on",
        "sprites/icon-sound-off", "sprites/icon-close"};
    for (const char* n : names) {
        const SpriteImage* s = sprites.find(n);
        ASSERT_NE(s, nullptr) << n;
        ASSERT_GT(s->width, 0) << n;
        ASSERT_EQ(s->pixels.size(), static_cast<size_t>(s->width) * s->height) << n;
        size_t covered = 0;
        for (uint32_t p : s->pixels) {
            if (p >> 24) {
                ++covered;
                EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << n << ": a tintable sprite is white";
            }
        }
        EXPECT_GT(covered, s->pixels.size() / 50) << n;
        // The top-left corner is clear (nothing is cut off at the edge), except for sliced shapes
        // whose corners are rounded inside the sprite anyway.
        EXPECT_EQ(s->pixels[0] >> 24, 0u) << n;
    }
    const SpriteImage* disc = sprites.find("sprites/disc");
    EXPECT_EQ(disc->pixels[static_cast<size_t>(disc->height / 2) * disc->width + disc->width / 2] >> 24,
              255u);
    EXPECT_TRUE(sprites.find("sprites/panel")->hasBorder());
    EXPECT_TRUE(sprites.find("sprites/bar")->hasBorder());
    EXPECT_EQ(sprites.find("sprites/no-such-thing"), nullptr);
}

// The recipes' pixels, all of them (the game's and the library's own), as one FNV-1a hash: a faster
// recipe must paint the very same pixels. Recomputing it after a deliberate change of look is expected.
TEST(SpriteLibrary, BuiltInPixelsStayTheSame) {
    SpriteLibrary sprites;
    registerGameSprites(sprites);
    const char* names[] = {"sprites/bar",
                           "sprites/chevron",
                           "sprites/diamond",
                           "sprites/disc",
                           "sprites/glow",
                           "sprites/glow-soft",
                           "sprites/hexagon",
                           "sprites/icon-back",
                           "sprites/icon-close",
                           "sprites/icon-language",
                           "sprites/icon-leaderboard",
                           "sprites/icon-map",
                           "sprites/icon-pause",
                           "sprites/icon-play",
                           "sprites/icon-restart",
                           "sprites/icon-settings",
                           "sprites/icon-sound-off",
                           "sprites/icon-sound-on",
                           "sprites/icon-star",
                           "sprites/icon-travel",
                           "sprites/icon-upgrade",
                           "sprites/line",
                           "sprites/panel",
                           "sprites/panel-frame",
                           "sprites/pointer",
                           "sprites/radar-enemy",
                           "sprites/radar-star",
                           "sprites/ring",
                           "sprites/ring-thin",
                           "sprites/spiky-ring",
                           "sprites/square",
                           "sprites/star-large",
                           "sprites/star-small",
                           "sprites/target",
                           "sprites/triangle",
                           "sprites/white"};
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (const char* n : names) {
        const SpriteImage* s = sprites.find(n);
        ASSERT_NE(s, nullptr) << n;
        mix(static_cast<uint32_t>(s->width));
        mix(static_cast<uint32_t>(s->height));
        for (uint32_t p : s->pixels) mix(p);
    }
    EXPECT_EQ(h, 0x2131c5399c86280full) << std::hex << h;
}

TEST(SpriteLibrary, SmallerLevelsKeepTheirCoverage) {
    SpriteLibrary sprites;
    registerGameSprites(sprites);
    const SpriteImage* glow = sprites.find("sprites/glow");
    ASSERT_GT(glow->levelCount(), 2);
    // Drawn at a quarter size, the level chosen still covers the target.
    int lv = glow->levelFor(glow->width / 4.0f, glow->height / 4.0f);
    EXPECT_EQ(lv, 2);
    auto alphaSum = [](const std::vector<uint32_t>& p) {
        double a = 0;
        for (uint32_t v : p) a += v >> 24;
        return a / p.size();
    };
    EXPECT_NEAR(alphaSum(glow->level(lv).pixels), alphaSum(glow->pixels), 2.0);
}

}  // namespace
