/*
 * Builds a bounding sphere from a mesh's vertices and carries it into the space of a drawn
 * instance.
 */
#include "platform/render/MeshBounds.h"

#include <algorithm>
#include <cmath>

namespace sleigh {

MeshBounds MeshBounds::Of(const MeshData& mesh) {
    // front() below needs at least one vertex.
    if (mesh.positions.empty()) return {};
    Vec3 low = mesh.positions.front(), high = low;
    for (const Vec3& p : mesh.positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    MeshBounds bounds{(low + high) * 0.5f, 0.0f};
    float farthest = 0.0f;
    // Squared distances compare alike, so one root at the end is enough.
    for (const Vec3& p : mesh.positions) farthest = std::max(farthest, (p - bounds.centre).SqrLength());
    bounds.radius = std::sqrt(farthest);
    return bounds;
}

MeshBounds MeshBounds::Transformed(const Mat4& model) const {
    const auto column = [&](int c) { return Vec3{model.m[c][0], model.m[c][1], model.m[c][2]}.SqrLength(); };
    // Column lengths are the axis scales: 1, 2 and 3 give a factor of 3.
    const float scale = std::sqrt(std::max({column(0), column(1), column(2)}));
    return {model.TransformPoint(centre), radius * scale};
}

}  // namespace sleigh
