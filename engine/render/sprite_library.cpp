#include "engine/render/sprite_library.h"

#include <algorithm>
#include <cmath>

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

// ---- signed distances, in the sprite's own units (a square sprite spans -1..1, y up)

namespace {

float length(Vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

float sdCircle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }
float sdRing(Vec2 p, Vec2 c, float r, float thickness) { return std::fabs(length(p - c) - r) - thickness * 0.5f; }
float sdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = clamp01(Vec2::dot(pa, ba) / std::max(Vec2::dot(ba, ba), 1e-9f));
    return length(pa - ba * h) - r;
}
float sdPolyline(Vec2 p, const std::vector<Vec2>& pts, float r, bool closed) {
    float d = 1e9f;
    size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) d = std::min(d, sdSegment(p, pts[i], pts[i + 1], r));
    if (closed && n > 2) d = std::min(d, sdSegment(p, pts[n - 1], pts[0], r));
    return d;
}
// Exact distance to a simple polygon, negative inside.
float sdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Vec2::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * clamp01(Vec2::dot(w, e) / Vec2::dot(e, e));
        d = std::min(d, Vec2::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// p turned by an angle whose cosine and sine were worked out once (the same sums as Vec2::rotated).
struct Turn {
    float c, s;
    explicit Turn(float degrees) : c(std::cos(degrees * kDeg2Rad)), s(std::sin(degrees * kDeg2Rad)) {}
    Vec2 operator()(Vec2 p) const { return {p.x * c - p.y * s, p.x * s + p.y * c}; }
};
float unite(float a, float b) { return std::min(a, b); }
float subtract(float a, float b) { return std::max(a, -b); }
float intersect(float a, float b) { return std::max(a, b); }

std::vector<Vec2> regularPolygon(int n, float r, float startDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < n; ++i) v.push_back(Vec2(0, r).rotated(startDeg + 360.0f * i / n));
    return v;
}
std::vector<Vec2> starPolygon(int points, float outer, float inner, float startDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i)
        v.push_back(Vec2(0, i % 2 ? inner : outer).rotated(startDeg + 180.0f * i / points));
    return v;
}
std::vector<Vec2> ellipse(Vec2 c, float rx, float ry, int segments) {
    std::vector<Vec2> v;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        v.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return v;
}

// A white sprite whose alpha is given per pixel centre, in sprite units: fn(p, unitsPerPixel), where
// unitsPerPixel lets the function antialias a distance (alpha = cover(d)). The function is a template
// parameter, so each recipe's loop calls it directly (start-up paints a few million pixels).
template <class AlphaFn>
std::vector<uint32_t> paint(int w, int h, const AlphaFn& fn) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    float s = std::min(w, h) * 0.5f;
    float upp = 1.0f / s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Vec2 p{(x + 0.5f - w * 0.5f) / s, (h * 0.5f - (y + 0.5f)) / s};
            float a = clamp01(fn(p, upp));
            px[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(a * 255 + 0.5f) << 24 | 0x00FFFFFFu;
        }
    }
    return px;
}
// Coverage of a signed distance: a one-pixel ramp across the edge.
float cover(float d, float upp) { return clamp01(0.5f - d / upp); }

}  // namespace

// ---- the library

SpriteLibrary::SpriteLibrary() = default;

void SpriteLibrary::ensureBuiltIns() const {
    // Painted on the first request, not when the library is made: most worlds a test builds never
    // draw, and the library of each world's context would otherwise paint them all again.
    if (builtIns_) return;
    builtIns_ = true;
    const_cast<SpriteLibrary*>(this)->generateBuiltIns();
}

const SpriteImage* SpriteLibrary::find(std::string_view path) const {
    ensureBuiltIns();
    auto it = sprites_.find(std::string(path));
    return it == sprites_.end() ? nullptr : it->second.get();
}

SpriteImage* SpriteLibrary::findMutable(std::string_view path) {
    ensureBuiltIns();
    auto it = sprites_.find(std::string(path));
    return it == sprites_.end() ? nullptr : it->second.get();
}

SpriteImage& SpriteLibrary::set(const std::string& path, int width, int height, std::vector<uint32_t> pixels,
                                float pixelsPerUnit, Vec2 pivot) {
    ensureBuiltIns();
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
    ensureBuiltIns();
    std::vector<std::string> out;
    for (auto& [name, s] : sprites_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteLibrary::generateBuiltIns() {
    // Every square sprite is one world unit wide. Shapes with hard edges that the game draws large
    // (the figure, enemies, round buttons) get 256 pixels: a phone shows a world unit at about
    // 250 pixels, and a magnified edge goes soft. Soft shapes and icons keep 128.
    const int S = 128, L = 256;
    auto squareOf = [&](int size, const char* name, const auto& fn) {
        set(name, size, size, paint(size, size, fn), static_cast<float>(size));
    };
    auto square = [&](const char* name, const auto& fn) { squareOf(S, name, fn); };
    auto large = [&](const char* name, const auto& fn) { squareOf(L, name, fn); };

    // Soft light: a Gaussian that reaches zero at the edge.
    square("sprites/glow", [](Vec2 p, float) {
        float r2 = Vec2::dot(p, p);
        if (r2 >= 1) return 0.0f;
        const float k = 4.5f, floor = std::exp(-k);
        return (std::exp(-k * r2) - floor) / (1 - floor);
    });
    square("sprites/glow-soft", [](Vec2 p, float) {
        float r = length(p);
        return r >= 1 ? 0.0f : std::pow(1 - r, 2.2f);
    });
    large("sprites/disc", [](Vec2 p, float u) { return cover(sdCircle(p, {}, 0.97f), u); });
    large("sprites/ring", [](Vec2 p, float u) { return cover(sdRing(p, {}, 0.86f, 0.16f), u); });
    large("sprites/ring-thin", [](Vec2 p, float u) { return cover(sdRing(p, {}, 0.92f, 0.06f), u); });

    for (const char* round : {"sprites/glow", "sprites/glow-soft", "sprites/disc", "sprites/ring", "sprites/ring-thin"})
        findMutable(round)->rotationInvariant = true;

    // Stars: a bright core, four tapering rays and a faint halo.
    auto sparkle = [](float core, float rayWidth, float diagonal, float halo) {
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
    };
    large("sprites/star-large", sparkle(0.13f, 0.06f, 0.55f, 0.45f));
    squareOf(64, "sprites/star-small", sparkle(0.2f, 0.09f, 0.0f, 0.5f));
    const std::vector<Vec2> chevron{{-0.66f, -0.22f}, {0, 0.36f}, {0.66f, -0.22f}};
    square("sprites/chevron",
           [&chevron](Vec2 p, float u) { return cover(sdPolyline(p, chevron, 0.16f, false), u); });

    // Enemy shapes: solid bodies with a brighter rim, so a tint reads as a lit edge.
    auto rimmed = [](auto sd, float rim, float inner) {
        return [=](Vec2 p, float u) {
            float d = sd(p);
            return std::max(cover(d, u) * inner, cover(std::fabs(d + rim * 0.5f) - rim * 0.5f, u));
        };
    };
    auto hex = regularPolygon(6, 0.95f, 0);
    large("sprites/hexagon", rimmed([hex](Vec2 p) { return sdPolygon(p, hex); }, 0.12f, 0.55f));
    auto tri = regularPolygon(3, 0.98f, 0);
    large("sprites/triangle", rimmed([tri](Vec2 p) { return sdPolygon(p, tri) - 0.02f; }, 0.12f, 0.55f));
    auto diamond = std::vector<Vec2>{{0, 0.96f}, {0.62f, 0}, {0, -0.96f}, {-0.62f, 0}};
    large("sprites/diamond", rimmed([diamond](Vec2 p) { return sdPolygon(p, diamond); }, 0.12f, 0.55f));
    large("sprites/square", rimmed([](Vec2 p) { return sdRoundBox(p, {}, {0.86f, 0.86f}, 0.2f); }, 0.12f, 0.55f));
    auto spikes = starPolygon(12, 0.97f, 0.66f, 0);
    large("sprites/spiky-ring", [spikes](Vec2 p, float u) {
        float d = subtract(sdPolygon(p, spikes), sdCircle(p, {}, 0.5f));
        return cover(d, u);
    });
    Vec2 tickDirs[4];
    for (int i = 0; i < 4; ++i) tickDirs[i] = Vec2(0, 1).rotated(90.0f * i);
    large("sprites/target", [&tickDirs](Vec2 p, float u) {
        float d = unite(sdRing(p, {}, 0.8f, 0.1f), sdCircle(p, {}, 0.16f));
        for (Vec2 dir : tickDirs) d = unite(d, sdSegment(p, dir * 0.55f, dir * 0.98f, 0.05f));
        return cover(d, u);
    });

    // Sliced shapes: the corners keep their pixel size at any rectangle size.
    {
        // A capsule whose round ends are the corners: 16-pixel borders around a one-pixel middle
        // row, so any bar at least as tall as its corners keeps round ends.
        auto& bar = set("sprites/bar", 96, 33, paint(96, 33, [](Vec2 p, float u) {
                            const float hx = 96.0f / 33.0f;
                            return cover(sdRoundBox(p, {}, {hx - u * 0.5f, 1.0f - u * 0.5f}, 1.0f - u * 0.5f), u);
                        }), 96);
        for (int& b : bar.border) b = 16;
        ++bar.version;
        auto& panel = set("sprites/panel", 64, 64, paint(64, 64, [](Vec2 p, float u) {
                              return cover(sdRoundBox(p, {}, {1 - u * 0.5f, 1 - u * 0.5f}, 0.62f), u);
                          }), 64);
        for (int& b : panel.border) b = 24;
        ++panel.version;
        auto& frame = set("sprites/panel-frame", 64, 64, paint(64, 64, [](Vec2 p, float u) {
                              float d = sdRoundBox(p, {}, {1 - u * 0.5f, 1 - u * 0.5f}, 0.62f);
                              return cover(std::fabs(d + 0.06f) - 0.06f, u);
                          }), 64);
        for (int& b : frame.border) b = 24;
        ++frame.version;
    }
    // Across a line's width: a bright core fading to nothing at the edges. Tall enough that a wide
    // beam drawn without filtering (the software renderer samples triangles by nearest texel)
    // shows no bands.
    set("sprites/line", 4, 256, paint(4, 256, [](Vec2 p, float) {
            float v = std::fabs(p.y) / 64.0f;  // p.y spans -64..64 for a 256-pixel-high sprite of width 4
            return smoothstep(1.0f, 0.35f, v);
        }), 256);
    set("sprites/white", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu), 4);

    // Icons for buttons: white shapes on clear, sized to sit inside a round button.
    const float W = 0.085f;  // stroke half-width
    const std::vector<Vec2> playTriangle{{-0.36f, 0.5f}, {-0.36f, -0.5f}, {0.52f, 0}};
    square("sprites/icon-play",
           [&playTriangle](Vec2 p, float u) { return cover(sdPolygon(p, playTriangle) - 0.08f, u); });
    square("sprites/icon-pause", [](Vec2 p, float u) {
        float d = unite(sdRoundBox(p, {-0.26f, 0}, {0.14f, 0.56f}, 0.06f),
                        sdRoundBox(p, {0.26f, 0}, {0.14f, 0.56f}, 0.06f));
        return cover(d, u);
    });
    const std::vector<Vec2> backHead{{-0.06f, 0.48f}, {-0.56f, 0}, {-0.06f, -0.48f}};
    square("sprites/icon-back", [W, &backHead](Vec2 p, float u) {
        float d = sdSegment(p, {-0.52f, 0}, {0.56f, 0}, W);
        d = unite(d, sdPolyline(p, backHead, W, false));
        return cover(d, u);
    });
    const std::vector<Vec2> speakerBody{{-0.72f, 0.2f},   {-0.42f, 0.2f},  {-0.04f, 0.52f},
                                        {-0.04f, -0.52f}, {-0.42f, -0.2f}, {-0.72f, -0.2f}};
    auto speaker = [&speakerBody](Vec2 p) { return sdPolygon(p, speakerBody) - 0.04f; };
    square("sprites/icon-sound-on", [speaker, W](Vec2 p, float u) {
        float d = speaker(p);
        Vec2 c{0.02f, 0};
        float cone = (std::fabs(p.y) * 1.1f) - (p.x - c.x);  // keep the arcs to the right
        float waves = unite(sdRing(p, c, 0.32f, W * 1.7f), sdRing(p, c, 0.6f, W * 1.7f));
        d = unite(d, intersect(waves, cone));
        return cover(d, u);
    });
    square("sprites/icon-sound-off", [speaker, W](Vec2 p, float u) {
        float d = speaker(p);
        Vec2 c{0.42f, 0};
        d = unite(d, sdSegment(p, c + Vec2(-0.24f, -0.24f), c + Vec2(0.24f, 0.24f), W));
        d = unite(d, sdSegment(p, c + Vec2(-0.24f, 0.24f), c + Vec2(0.24f, -0.24f), W));
        return cover(d, u);
    });
    auto podiumStar = starPolygon(5, 0.2f, 0.085f, 0);
    for (auto& v : podiumStar) v = v + Vec2(0, 0.62f);
    square("sprites/icon-leaderboard", [&podiumStar](Vec2 p, float u) {
        float d = sdRoundBox(p, {-0.48f, -0.3f}, {0.17f, 0.3f}, 0.05f);
        d = unite(d, sdRoundBox(p, {0, -0.12f}, {0.17f, 0.48f}, 0.05f));
        d = unite(d, sdRoundBox(p, {0.48f, -0.4f}, {0.17f, 0.2f}, 0.05f));
        d = unite(d, sdPolygon(p, podiumStar));
        return cover(d, u);
    });
    auto meridian = ellipse({0, 0}, 0.3f, 0.7f, 64);
    square("sprites/icon-language", [meridian](Vec2 p, float u) {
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
    square("sprites/icon-map", [&mapOutline](Vec2 p, float u) {
        const float w = 0.065f;
        float d = sdPolyline(p, mapOutline, w, true);
        d = unite(d, sdSegment(p, {-0.24f, 0.66f}, {-0.24f, -0.5f}, w));
        d = unite(d, sdSegment(p, {0.24f, 0.5f}, {0.24f, -0.66f}, w));
        return cover(d, u);
    });
    square("sprites/icon-close", [W](Vec2 p, float u) {
        float d = unite(sdSegment(p, {-0.48f, -0.48f}, {0.48f, 0.48f}, W), sdSegment(p, {-0.48f, 0.48f}, {0.48f, -0.48f}, W));
        return cover(d, u);
    });
    const Vec2 restartTip = Vec2(0.52f, 0).rotated(75);
    const std::vector<Vec2> restartHead{restartTip + Vec2(0.24f, 0.02f), restartTip + Vec2(-0.04f, 0.26f),
                                        restartTip + Vec2(-0.06f, -0.2f)};
    square("sprites/icon-restart", [W, &restartHead](Vec2 p, float u) {
        // An arc with a gap at the top right and an arrowhead at its end.
        float ang = std::atan2(p.y, p.x) * kRad2Deg;
        float arc = intersect(sdRing(p, {}, 0.52f, W * 2), (ang > 20 && ang < 75) ? 1.0f : -1.0f);
        return cover(unite(arc, sdPolygon(p, restartHead)), u);
    });
    const std::vector<Vec2> upperChevron{{-0.5f, 0.02f}, {0, 0.52f}, {0.5f, 0.02f}};
    const std::vector<Vec2> lowerChevron{{-0.5f, -0.46f}, {0, 0.04f}, {0.5f, -0.46f}};
    square("sprites/icon-upgrade", [W, &upperChevron, &lowerChevron](Vec2 p, float u) {
        float d = sdPolyline(p, upperChevron, W, false);
        d = unite(d, sdPolyline(p, lowerChevron, W, false));
        return cover(d, u);
    });
    const auto skillStar = starPolygon(5, 0.8f, 0.34f, 0);
    square("sprites/icon-star",
           [&skillStar](Vec2 p, float u) { return cover(sdPolygon(p, skillStar) - 0.03f, u); });
    // Fast travel: two arrowheads racing right, so it never reads as the skill point's star.
    const std::vector<Vec2> rearArrow{{-0.62f, 0.5f}, {-0.1f, 0}, {-0.62f, -0.5f}};
    const std::vector<Vec2> frontArrow{{0.02f, 0.5f}, {0.54f, 0}, {0.02f, -0.5f}};
    square("sprites/icon-travel", [W, &rearArrow, &frontArrow](Vec2 p, float u) {
        float d = sdPolyline(p, rearArrow, W, false);
        d = unite(d, sdPolyline(p, frontArrow, W, false));
        return cover(d, u);
    });
    // The edge pointer: a solid arrowhead pointing up (its object turns it toward the enemy).
    const std::vector<Vec2> pointerHead{{0, 0.9f}, {0.72f, -0.62f}, {0, -0.28f}, {-0.72f, -0.62f}};
    square("sprites/pointer",
           [&pointerHead](Vec2 p, float u) { return cover(sdPolygon(p, pointerHead) - 0.02f, u); });
    // The radars: the chevron that points, with a sign of what it points at behind it (a sparkle for
    // the nearest star, a diamond for the nearest enemy).
    const std::vector<Vec2> radarPoints{{-0.62f, 0.2f}, {0, 0.74f}, {0.62f, 0.2f}};
    auto radarChevron = [&radarPoints](Vec2 p) { return sdPolyline(p, radarPoints, 0.13f, false); };
    // The four-pointed sparkle of the stars in the field, not the skill point's five-pointed one.
    const auto fieldStar = starPolygon(4, 0.44f, 0.1f, 0);
    square("sprites/radar-star", [radarChevron, &fieldStar](Vec2 p, float u) {
        float star = sdPolygon(p - Vec2(0, -0.36f), fieldStar);
        return cover(unite(radarChevron(p), star), u);
    });
    const std::vector<Vec2> radarGem{{0, 0.42f}, {0.27f, 0}, {0, -0.42f}, {-0.27f, 0}};
    square("sprites/radar-enemy", [radarChevron, &radarGem](Vec2 p, float u) {
        float gem = sdPolygon(p - Vec2(0, -0.36f), radarGem);
        return cover(unite(radarChevron(p), gem), u);
    });
    std::vector<Turn> cogTurns;
    for (int i = 0; i < 8; ++i) cogTurns.emplace_back(-45.0f * i);
    square("sprites/icon-settings", [&cogTurns](Vec2 p, float u) {
        float d = sdCircle(p, {}, 0.5f);
        for (const Turn& turn : cogTurns) {
            Vec2 q = turn(p);
            d = unite(d, sdRoundBox(q, {0, 0.56f}, {0.11f, 0.18f}, 0.03f));
        }
        return cover(subtract(d, sdCircle(p, {}, 0.22f)), u);
    });
}

}  // namespace engine
