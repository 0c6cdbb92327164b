#pragma once
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// One instanced quad as the GPU reads it: corner (u, v) in 0..1 lands at origin + u * axisX + v * axisY.
struct QuadInstance {
    enum Mode : int { kSolid = 0, kDisc = 1, kGlyph = 2 };

    Vec3 origin;
    Vec3 axisX;
    Vec3 axisY;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< texture coordinates at corners (0, 0) and (1, 1)
    Rgba color;
    float mode = kSolid;
};

static_assert(sizeof(QuadInstance) == 18 * sizeof(float), "QuadInstance must stay tightly packed");

}  // namespace sleigh
