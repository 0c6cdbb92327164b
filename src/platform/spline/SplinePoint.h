#pragma once
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// One control point of a SplineCurve, in the curve's local space.
struct SplinePoint {
    Vec3 position;      ///< local units
    Vec3 tangent;       ///< Hermite mode: out-handle, an offset from position towards the next point
    Vec3 tangent2;      ///< Hermite mode: in-handle, an offset from position towards the previous point
    Vec3 normal;        ///< the curve's up here; the zero vector means "not set"
    float size = 1.0f;  ///< width scale carried along the curve
    Rgba color;
};

}  // namespace sleigh
