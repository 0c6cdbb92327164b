/*
 * Does float vector arithmetic by value, mostly constexpr, with lengths, distances and angles
 * built on Dot. Only what needs a square root or arc cosine is left to run time. Normalisation and
 * angles treat very short vectors as zero, so neither divides by a length close to nothing.
 */
#pragma once
#include <cmath>

#include "platform/math/Angles.h"

namespace sleigh {

/// A three-component float vector. World axes: +x right, +y up, +z forward.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // A finite result needs a non-zero s; nothing is checked here.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Compares components exactly, with no tolerance: 0 equals -0, and a NaN component makes a
    // vector unequal even to itself.
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Right cross Up gives Forward: (1,0,0) and (0,1,0) yield (0,0,1).
    constexpr Vec3 Cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr float SqrLength() const { return Dot(*this); }
    float Length() const { return std::sqrt(SqrLength()); }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec3 Normalized() const {
        const float len = Length();
        // Lengths up to 1e-6 count as zero, which keeps the reciprocal bounded.
        return len > 1e-6f ? *this * (1.0f / len) : Zero();
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

/// Unsigned angle in degrees between two vectors (0 when either is zero).
inline float AngleBetween(Vec3 a, Vec3 b) {
    // One root of the product gives both lengths multiplied together.
    const float denom = std::sqrt(a.SqrLength() * b.SqrLength());
    if (denom < 1e-12f) return 0.0f;
    float c = a.Dot(b) / denom;
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * kRad2Deg;
}

}  // namespace sleigh
