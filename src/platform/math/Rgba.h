#pragma once

namespace sleigh {

/// A colour as four floats in 0..1.
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Rgba White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Rgba Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Rgba Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Every channel, alpha included, multiplied by s.
    constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Rgba operator*(Rgba o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Rgba&) const = default;
};

}  // namespace sleigh
