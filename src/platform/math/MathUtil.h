/*
 * Blends numbers, vectors and colours by a fraction that is clamped first, so one outside 0..1
 * gives an end value: Lerp(10, 20, 1.5) is 20.
 */
#pragma once
#include <algorithm>

#include "platform/math/Angles.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace sleigh {

inline constexpr float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

/// Linear interpolation; the fraction is clamped to 0..1.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
// Alpha is blended like the other channels, independently of them.
inline constexpr Rgba Lerp(Rgba a, Rgba b, float t) {
    const float c = Clamp01(t);
    return {a.r + (b.r - a.r) * c, a.g + (b.g - a.g) * c, a.b + (b.b - a.b) * c, a.a + (b.a - a.a) * c};
}

}  // namespace sleigh
