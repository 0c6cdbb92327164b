#pragma once
#include <array>

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// The six planes bounding what a view-projection matrix shows, each facing inwards, for telling whether
/// a bounding sphere can show on screen at all.
class ViewFrustum {
public:
    /// Planes of `viewProjection` (clip depth -1..1, as ViewProjection makes it).
    explicit ViewFrustum(const Mat4& viewProjection);

    /// True when a sphere lies wholly outside one plane: nothing of it can be on screen.
    bool Excludes(Vec3 centre, float radius) const {
        for (const Plane& p : _planes) {
            if (p.normal.Dot(centre) + p.offset < -radius) return true;
        }
        return false;
    }

private:
    struct Plane {
        Vec3 normal;  ///< unit, towards the inside
        float offset = 0.0f;
    };
    std::array<Plane, 6> _planes;
};

}  // namespace sleigh
