#pragma once
// Shape helpers for procedural sprites: signed distances in the sprite's own units (a square sprite
// spans -1..1, y up, negative inside), ways to combine them, a one-pixel coverage ramp that turns a
// distance into alpha, and point lists of common outlines. Everything is inline, so a recipe's
// painter compiles into one loop with no call per pixel.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"

namespace engine::shapes {

inline float length(Vec2 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Coverage of a signed distance: a one-pixel ramp across the edge (upp: sprite units per pixel).
inline float cover(float d, float upp) {
    return clamp01(0.5f - d / upp);
}

inline float sdCircle(Vec2 p, Vec2 c, float r) {
    return length(p - c) - r;
}
inline float sdRing(Vec2 p, Vec2 c, float r, float thickness) {
    return std::fabs(length(p - c) - r) - thickness * 0.5f;
}
inline float sdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vec2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
inline float sdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = clamp01(Vec2::dot(pa, ba) / std::max(Vec2::dot(ba, ba), 1e-9f));
    return length(pa - ba * h) - r;
}
inline float sdPolyline(Vec2 p, const std::vector<Vec2>& pts, float r, bool closed) {
    float d = 1e9f;
    size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) d = std::min(d, sdSegment(p, pts[i], pts[i + 1], r));
    if (closed && n > 2) d = std::min(d, sdSegment(p, pts[n - 1], pts[0], r));
    return d;
}
// Exact distance to a simple polygon, negative inside.
inline float sdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = Vec2::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * clamp01(Vec2::dot(w, e) / Vec2::dot(e, e));
        d = std::min(d, Vec2::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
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

inline float unite(float a, float b) {
    return std::min(a, b);
}
inline float subtract(float a, float b) {
    return std::max(a, -b);
}
inline float intersect(float a, float b) {
    return std::max(a, b);
}

// n corners on a circle of radius r, the first at startDeg from straight up.
inline std::vector<Vec2> regularPolygon(int n, float r, float startDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < n; ++i) v.push_back(Vec2(0, r).rotated(startDeg + 360.0f * i / n));
    return v;
}
// Corners alternating between an outer and an inner radius: points tips, the first straight up.
inline std::vector<Vec2> starPolygon(int points, float outer, float inner, float startDeg) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i)
        v.push_back(Vec2(0, i % 2 ? inner : outer).rotated(startDeg + 180.0f * i / points));
    return v;
}
inline std::vector<Vec2> ellipse(Vec2 c, float rx, float ry, int segments) {
    std::vector<Vec2> v;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        v.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return v;
}

}  // namespace engine::shapes
