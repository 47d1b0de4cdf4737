#include "game/art/game_sprites.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/sprite_library.h"
#include "engine/render/sprite_recipe.h"
#include "engine/render/sprite_shapes.h"

namespace dashlight {

namespace {

using engine::Vec2;
using namespace engine::shapes;

// Shapes with hard edges that the game draws large (the figure, enemies, round buttons) get 256
// pixels: a phone shows a world unit at about 250 pixels, and a magnified edge goes soft. Soft
// shapes and icons keep 128.
constexpr int kSoft = 128, kSharp = 256;
// The stroke half-width of line icons.
constexpr float kStroke = 0.085f;

// A square white sprite one world unit wide, its alpha from fn(p, unitsPerPixel).
template <class AlphaFn>
void square(engine::SpriteLibrary& lib, int size, const char* name, AlphaFn fn, bool round = false) {
    lib.add({.name = name,
             .width = size,
             .height = size,
             .pixelsPerUnit = static_cast<float>(size),
             .rotationInvariant = round,
             .paint = engine::alphaPainter(std::move(fn))});
}

// A sliced sprite: its corners (border pixels on each side) keep their pixel size at any size.
template <class AlphaFn>
void sliced(engine::SpriteLibrary& lib, const char* name, int width, int height, int border, AlphaFn fn) {
    lib.add({.name = name,
             .width = width,
             .height = height,
             .pixelsPerUnit = static_cast<float>(width),
             .border = border,
             .paint = engine::alphaPainter(std::move(fn))});
}

// Soft light: a Gaussian that reaches zero at the edge, and a softer falloff for wide backdrops.
void addSoftLights(engine::SpriteLibrary& lib) {
    square(
        lib, kSoft, "sprites/glow",
        [](Vec2 p, float) {
            float r2 = Vec2::dot(p, p);
            if (r2 >= 1) return 0.0f;
            const float k = 4.5f, floor = std::exp(-k);
            return (std::exp(-k * r2) - floor) / (1 - floor);
        },
        true);
    square(
        lib, kSoft, "sprites/glow-soft",
        [](Vec2 p, float) {
            float r = length(p);
            return r >= 1 ? 0.0f : std::pow(1 - r, 2.2f);
        },
        true);
}

// The figure's core and its rings; round about their centres, so drawn unrotated.
void addRounds(engine::SpriteLibrary& lib) {
    square(
        lib, kSharp, "sprites/disc", [](Vec2 p, float u) { return cover(sdCircle(p, {}, 0.97f), u); }, true);
    square(
        lib, kSharp, "sprites/ring", [](Vec2 p, float u) { return cover(sdRing(p, {}, 0.86f, 0.16f), u); },
        true);
    square(
        lib, kSharp, "sprites/ring-thin",
        [](Vec2 p, float u) { return cover(sdRing(p, {}, 0.92f, 0.06f), u); }, true);
}

// A star: a bright core, four tapering rays, fainter diagonal ones and a halo.
auto sparkle(float core, float rayWidth, float diagonal, float halo) {
    const Turn diagonalTurn(45);
    return [=](Vec2 p, float u) {
        float r = length(p);
        float a = cover(sdCircle(p, {}, core), u);
        auto ray = [&](Vec2 q, float len) {
            float along = std::fabs(q.x) / len;
            if (along >= 1) return 0.0f;
            float w = rayWidth * (1 - along);
            return std::exp(-(q.y * q.y) / (w * w + 1e-6f)) * (1 - along) * (1 - along);
        };
        float rays = std::max(ray(p, 1.0f), ray({p.y, p.x}, 1.0f));
        Vec2 d = diagonalTurn(p);
        rays = std::max(rays, diagonal * std::max(ray(d, 0.55f), ray({d.y, d.x}, 0.55f)));
        float h = r < 1 ? halo * std::exp(-r * r * 9) : 0;
        return std::max({a, rays, h});
    };
}

// The stars of the field and the chevrons that show the figure's next dash.
void addStars(engine::SpriteLibrary& lib) {
    square(lib, kSharp, "sprites/star-large", sparkle(0.13f, 0.06f, 0.55f, 0.45f));
    square(lib, 64, "sprites/star-small", sparkle(0.2f, 0.09f, 0.0f, 0.5f));
    const std::vector<Vec2> chevron{{-0.66f, -0.22f}, {0, 0.36f}, {0.66f, -0.22f}};
    square(lib, kSoft, "sprites/chevron",
           [chevron](Vec2 p, float u) { return cover(sdPolyline(p, chevron, 0.16f, false), u); });
}

// A solid body with a brighter rim, so a tint reads as a lit edge.
template <class Distance>
auto rimmed(Distance sd, float rim, float inner) {
    return [=](Vec2 p, float u) {
        float d = sd(p);
        return std::max(cover(d, u) * inner, cover(std::fabs(d + rim * 0.5f) - rim * 0.5f, u));
    };
}

// Enemy shapes.
void addEnemyShapes(engine::SpriteLibrary& lib) {
    auto hex = regularPolygon(6, 0.95f, 0);
    square(lib, kSharp, "sprites/hexagon", rimmed([hex](Vec2 p) { return sdPolygon(p, hex); }, 0.12f, 0.55f));
    auto tri = regularPolygon(3, 0.98f, 0);
    square(lib, kSharp, "sprites/triangle",
           rimmed([tri](Vec2 p) { return sdPolygon(p, tri) - 0.02f; }, 0.12f, 0.55f));
    auto diamond = std::vector<Vec2>{{0, 0.96f}, {0.62f, 0}, {0, -0.96f}, {-0.62f, 0}};
    square(lib, kSharp, "sprites/diamond",
           rimmed([diamond](Vec2 p) { return sdPolygon(p, diamond); }, 0.12f, 0.55f));
    square(lib, kSharp, "sprites/square",
           rimmed(
               [](Vec2 p) {
                   return sdRoundBox(p, {}, {0.86f, 0.86f}, 0.2f);
               },
               0.12f, 0.55f));
    auto spikes = starPolygon(12, 0.97f, 0.66f, 0);
    square(lib, kSharp, "sprites/spiky-ring", [spikes](Vec2 p, float u) {
        float d = subtract(sdPolygon(p, spikes), sdCircle(p, {}, 0.5f));
        return cover(d, u);
    });
    std::vector<Vec2> tickDirs(4);
    for (int i = 0; i < 4; ++i) tickDirs[i] = Vec2(0, 1).rotated(90.0f * i);
    square(lib, kSharp, "sprites/target", [tickDirs](Vec2 p, float u) {
        float d = unite(sdRing(p, {}, 0.8f, 0.1f), sdCircle(p, {}, 0.16f));
        for (Vec2 dir : tickDirs) d = unite(d, sdSegment(p, dir * 0.55f, dir * 0.98f, 0.05f));
        return cover(d, u);
    });
}

// Bars and panels, drawn sliced.
void addSlicedShapes(engine::SpriteLibrary& lib) {
    // A capsule whose round ends are the corners: 16-pixel borders around a one-pixel middle row,
    // so any bar at least as tall as its corners keeps round ends.
    sliced(lib, "sprites/bar", 96, 33, 16, [](Vec2 p, float u) {
        const float hx = 96.0f / 33.0f;
        return cover(sdRoundBox(p, {}, {hx - u * 0.5f, 1.0f - u * 0.5f}, 1.0f - u * 0.5f), u);
    });
    sliced(lib, "sprites/panel", 64, 64, 24, [](Vec2 p, float u) {
        return cover(sdRoundBox(p, {}, {1 - u * 0.5f, 1 - u * 0.5f}, 0.62f), u);
    });
    sliced(lib, "sprites/panel-frame", 64, 64, 24, [](Vec2 p, float u) {
        float d = sdRoundBox(p, {}, {1 - u * 0.5f, 1 - u * 0.5f}, 0.62f);
        return cover(std::fabs(d + 0.06f) - 0.06f, u);
    });
}

// Icons for buttons: white shapes on clear, sized to sit inside a round button. These play, pause,
// go back and close.
void addControlIcons(engine::SpriteLibrary& lib) {
    const std::vector<Vec2> playTriangle{{-0.36f, 0.5f}, {-0.36f, -0.5f}, {0.52f, 0}};
    square(lib, kSoft, "sprites/icon-play",
           [playTriangle](Vec2 p, float u) { return cover(sdPolygon(p, playTriangle) - 0.08f, u); });
    square(lib, kSoft, "sprites/icon-pause", [](Vec2 p, float u) {
        float d = unite(sdRoundBox(p, {-0.26f, 0}, {0.14f, 0.56f}, 0.06f),
                        sdRoundBox(p, {0.26f, 0}, {0.14f, 0.56f}, 0.06f));
        return cover(d, u);
    });
    const std::vector<Vec2> backHead{{-0.06f, 0.48f}, {-0.56f, 0}, {-0.06f, -0.48f}};
    square(lib, kSoft, "sprites/icon-back", [backHead](Vec2 p, float u) {
        float d = sdSegment(p, {-0.52f, 0}, {0.56f, 0}, kStroke);
        d = unite(d, sdPolyline(p, backHead, kStroke, false));
        return cover(d, u);
    });
    square(lib, kSoft, "sprites/icon-close", [](Vec2 p, float u) {
        float d = unite(sdSegment(p, {-0.48f, -0.48f}, {0.48f, 0.48f}, kStroke),
                        sdSegment(p, {-0.48f, 0.48f}, {0.48f, -0.48f}, kStroke));
        return cover(d, u);
    });
}

// Icons of the menu's screens: the leaderboard, languages and the starchart's map.
void addMenuIcons(engine::SpriteLibrary& lib) {
    auto podiumStar = starPolygon(5, 0.2f, 0.085f, 0);
    for (auto& v : podiumStar) v = v + Vec2(0, 0.62f);
    square(lib, kSoft, "sprites/icon-leaderboard", [podiumStar](Vec2 p, float u) {
        float d = sdRoundBox(p, {-0.48f, -0.3f}, {0.17f, 0.3f}, 0.05f);
        d = unite(d, sdRoundBox(p, {0, -0.12f}, {0.17f, 0.48f}, 0.05f));
        d = unite(d, sdRoundBox(p, {0.48f, -0.4f}, {0.17f, 0.2f}, 0.05f));
        d = unite(d, sdPolygon(p, podiumStar));
        return cover(d, u);
    });
    auto meridian = ellipse({0, 0}, 0.3f, 0.7f, 64);
    square(lib, kSoft, "sprites/icon-language", [meridian](Vec2 p, float u) {
        const float w = 0.06f;
        float d = sdRing(p, {}, 0.7f, w * 2);
        d = unite(d, sdPolyline(p, meridian, w, true));
        float inside = sdCircle(p, {}, 0.7f);
        float lat = unite(sdSegment(p, {-0.7f, 0}, {0.7f, 0}, w),
                          unite(sdSegment(p, {-0.7f, 0.36f}, {0.7f, 0.36f}, w),
                                sdSegment(p, {-0.7f, -0.36f}, {0.7f, -0.36f}, w)));
        d = unite(d, intersect(lat, inside));
        return cover(d, u);
    });
    const std::vector<Vec2> mapOutline{{-0.72f, 0.5f}, {-0.24f, 0.66f}, {0.24f, 0.5f},   {0.72f, 0.66f},
                                       {0.72f, -0.5f}, {0.24f, -0.66f}, {-0.24f, -0.5f}, {-0.72f, -0.66f}};
    square(lib, kSoft, "sprites/icon-map", [mapOutline](Vec2 p, float u) {
        const float w = 0.065f;
        float d = sdPolyline(p, mapOutline, w, true);
        d = unite(d, sdSegment(p, {-0.24f, 0.66f}, {-0.24f, -0.5f}, w));
        d = unite(d, sdSegment(p, {0.24f, 0.5f}, {0.24f, -0.66f}, w));
        return cover(d, u);
    });
}

// The speaker, with sound waves or crossed out.
void addSoundIcons(engine::SpriteLibrary& lib) {
    const std::vector<Vec2> speakerBody{{-0.72f, 0.2f},   {-0.42f, 0.2f},  {-0.04f, 0.52f},
                                        {-0.04f, -0.52f}, {-0.42f, -0.2f}, {-0.72f, -0.2f}};
    auto speaker = [speakerBody](Vec2 p) { return sdPolygon(p, speakerBody) - 0.04f; };
    square(lib, kSoft, "sprites/icon-sound-on", [speaker](Vec2 p, float u) {
        float d = speaker(p);
        Vec2 c{0.02f, 0};
        float cone = (std::fabs(p.y) * 1.1f) - (p.x - c.x);  // keep the arcs to the right
        float waves = unite(sdRing(p, c, 0.32f, kStroke * 1.7f), sdRing(p, c, 0.6f, kStroke * 1.7f));
        d = unite(d, intersect(waves, cone));
        return cover(d, u);
    });
    square(lib, kSoft, "sprites/icon-sound-off", [speaker](Vec2 p, float u) {
        float d = speaker(p);
        Vec2 c{0.42f, 0};
        d = unite(d, sdSegment(p, c + Vec2(-0.24f, -0.24f), c + Vec2(0.24f, 0.24f), kStroke));
        d = unite(d, sdSegment(p, c + Vec2(-0.24f, 0.24f), c + Vec2(0.24f, -0.24f), kStroke));
        return cover(d, u);
    });
}

// Icons of the run's screens: restart, upgrades, the skill point's star, fast travel, settings.
void addRunIcons(engine::SpriteLibrary& lib) {
    const Vec2 restartTip = Vec2(0.52f, 0).rotated(75);
    const std::vector<Vec2> restartHead{restartTip + Vec2(0.24f, 0.02f), restartTip + Vec2(-0.04f, 0.26f),
                                        restartTip + Vec2(-0.06f, -0.2f)};
    square(lib, kSoft, "sprites/icon-restart", [restartHead](Vec2 p, float u) {
        // An arc with a gap at the top right and an arrowhead at its end.
        float ang = std::atan2(p.y, p.x) * engine::kRad2Deg;
        float arc = intersect(sdRing(p, {}, 0.52f, kStroke * 2), (ang > 20 && ang < 75) ? 1.0f : -1.0f);
        return cover(unite(arc, sdPolygon(p, restartHead)), u);
    });
    const std::vector<Vec2> upperChevron{{-0.5f, 0.02f}, {0, 0.52f}, {0.5f, 0.02f}};
    const std::vector<Vec2> lowerChevron{{-0.5f, -0.46f}, {0, 0.04f}, {0.5f, -0.46f}};
    square(lib, kSoft, "sprites/icon-upgrade", [upperChevron, lowerChevron](Vec2 p, float u) {
        float d = sdPolyline(p, upperChevron, kStroke, false);
        d = unite(d, sdPolyline(p, lowerChevron, kStroke, false));
        return cover(d, u);
    });
    const auto skillStar = starPolygon(5, 0.8f, 0.34f, 0);
    square(lib, kSoft, "sprites/icon-star",
           [skillStar](Vec2 p, float u) { return cover(sdPolygon(p, skillStar) - 0.03f, u); });
    // Fast travel: two arrowheads racing right, so it never reads as the skill point's star.
    const std::vector<Vec2> rearArrow{{-0.62f, 0.5f}, {-0.1f, 0}, {-0.62f, -0.5f}};
    const std::vector<Vec2> frontArrow{{0.02f, 0.5f}, {0.54f, 0}, {0.02f, -0.5f}};
    square(lib, kSoft, "sprites/icon-travel", [rearArrow, frontArrow](Vec2 p, float u) {
        float d = sdPolyline(p, rearArrow, kStroke, false);
        d = unite(d, sdPolyline(p, frontArrow, kStroke, false));
        return cover(d, u);
    });
    std::vector<Turn> cogTurns;
    for (int i = 0; i < 8; ++i) cogTurns.emplace_back(-45.0f * i);
    square(lib, kSoft, "sprites/icon-settings", [cogTurns](Vec2 p, float u) {
        float d = sdCircle(p, {}, 0.5f);
        for (const Turn& turn : cogTurns) {
            Vec2 q = turn(p);
            d = unite(d, sdRoundBox(q, {0, 0.56f}, {0.11f, 0.18f}, 0.03f));
        }
        return cover(subtract(d, sdCircle(p, {}, 0.22f)), u);
    });
}

// The edge pointer and the radars.
void addPointers(engine::SpriteLibrary& lib) {
    // A solid arrowhead pointing up (its object turns it toward the enemy).
    const std::vector<Vec2> pointerHead{{0, 0.9f}, {0.72f, -0.62f}, {0, -0.28f}, {-0.72f, -0.62f}};
    square(lib, kSoft, "sprites/pointer",
           [pointerHead](Vec2 p, float u) { return cover(sdPolygon(p, pointerHead) - 0.02f, u); });
    // The radars: the chevron that points, with a sign of what it points at behind it (a sparkle for
    // the nearest star, a diamond for the nearest enemy).
    const std::vector<Vec2> radarPoints{{-0.62f, 0.2f}, {0, 0.74f}, {0.62f, 0.2f}};
    auto radarChevron = [radarPoints](Vec2 p) { return sdPolyline(p, radarPoints, 0.13f, false); };
    // The four-pointed sparkle of the stars in the field, not the skill point's five-pointed one.
    const auto fieldStar = starPolygon(4, 0.44f, 0.1f, 0);
    square(lib, kSoft, "sprites/radar-star", [radarChevron, fieldStar](Vec2 p, float u) {
        float star = sdPolygon(p - Vec2(0, -0.36f), fieldStar);
        return cover(unite(radarChevron(p), star), u);
    });
    const std::vector<Vec2> radarGem{{0, 0.42f}, {0.27f, 0}, {0, -0.42f}, {-0.27f, 0}};
    square(lib, kSoft, "sprites/radar-enemy", [radarChevron, radarGem](Vec2 p, float u) {
        float gem = sdPolygon(p - Vec2(0, -0.36f), radarGem);
        return cover(unite(radarChevron(p), gem), u);
    });
}

}  // namespace

void registerGameSprites(engine::SpriteLibrary& library) {
    addSoftLights(library);
    addRounds(library);
    addStars(library);
    addEnemyShapes(library);
    addSlicedShapes(library);
    addControlIcons(library);
    addMenuIcons(library);
    addSoundIcons(library);
    addRunIcons(library);
    addPointers(library);
}

}  // namespace dashlight
