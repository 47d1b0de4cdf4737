/*
 * Plain float value types and free helpers that the rest of the engine computes with. Everything
 * is held by value and shares no state, so calls need no set-up or order. Angles cross the
 * interface in degrees and turn into radians only around the trigonometric calls. Interpolation
 * differs by type: the vector and colour versions take the factor as given, while the scalar one
 * limits it to 0..1.
 */
#pragma once
// Small value types shared by every engine module: 2D/3D vectors, colours, rectangles. A family of
// helpers, kept together in one file.
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison per component, with no tolerance, so results of different arithmetic may
    // differ by a rounding step.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const {
        float l = length();
        // Vectors of length 1e-5 or less become zero, which avoids dividing by zero; callers can't
        // assume a unit result. {3, 4} has length 5 and gives {0.6, 0.8}.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{0, 0};
    }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // t is not clamped: 1.5 lands half the distance beyond b.
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Moves current toward target by at most maxDelta, arriving exactly when within reach.
    static Vec2 moveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float l = d.length();
        // The zero test still matters when maxDelta is negative, as the division below would
        // otherwise be by 0. From {0, 0} to {3, 4} with maxDelta 2, l is 5 and the result {1.2,
        // 1.6}.
        if (l <= maxDelta || l == 0.0f) return target;
        return current + d / l * maxDelta;
    }
    // Signed angle in degrees from a to b, counter-clockwise positive.
    static float signedAngle(Vec2 a, Vec2 b) {
        // Cross product over dot product, so neither vector needs unit length. {1, 0} to {0, 2}
        // gives atan2(2, 0), or 90.
        return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kRad2Deg;
    }
    // Turns the same way as signedAngle measures: {1, 0} rotated by 90 is {0, 1}, up to rounding.
    Vec2 rotated(float degrees) const {
        float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
        return {x * c - y * s, x * s + y * c};
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 converts silently to a Vec3 with z 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static Color lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, so a point on a border shared by two rectangles is in both.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
};

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Stays between the end values: a t of 1.5 gives b.
inline float lerpf(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float moveTowardsf(float current, float target, float maxDelta) {
    // Returning target itself prevents overshoot and swinging around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
