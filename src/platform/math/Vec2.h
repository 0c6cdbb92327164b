/*
 * Does component-wise arithmetic on pairs of floats, returning new values except in the compound
 * assignments, which change the left side.
 */
#pragma once
#include <cmath>

namespace sleigh {

/// A two-component float vector (canvas points, course steps, screen pixels).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Needs a non-zero s, as nothing checks it.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, without tolerance; a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;

    // Pythagoras: (3, 4) gives sqrt(9 + 16) = 5.
    float Length() const { return std::sqrt(x * x + y * y); }
};

}  // namespace sleigh
