#include "backends/gl/ViewFrustum.h"

#include <cmath>

namespace sleigh {

ViewFrustum::ViewFrustum(const Mat4& viewProjection) {
    // A point is inside where -w <= x, y, z <= w in clip space: each bound is the last row of the matrix
    // plus or minus one of the others.
    const auto row = [&](int i) {
        return std::array<float, 4>{viewProjection.m[0][i], viewProjection.m[1][i], viewProjection.m[2][i],
                                    viewProjection.m[3][i]};
    };
    const std::array<float, 4> w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<float, 4> r = row(axis);
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            Vec3 normal{w[0] + sign * r[0], w[1] + sign * r[1], w[2] + sign * r[2]};
            float offset = w[3] + sign * r[3];
            const float length = normal.Length();
            if (length > 1e-12f) {
                normal = normal * (1.0f / length);
                offset /= length;
            }
            _planes[static_cast<size_t>(axis * 2 + side)] = {normal, offset};
        }
    }
}

}  // namespace sleigh
