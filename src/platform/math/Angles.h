/*
 * Factors that convert angles by multiplication: 180 * kDeg2Rad is about 3.14159.
 */
#pragma once

namespace sleigh {

inline constexpr float kDeg2Rad = 0.017453292f;
inline constexpr float kRad2Deg = 57.29578f;

}  // namespace sleigh
