#pragma once
#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "platform/render/MeshData.h"

namespace sleigh {

/// A sphere holding every vertex of a mesh, in the mesh's own space: the middle of its box and the
/// farthest vertex from it. An empty mesh has radius 0 at the origin.
struct MeshBounds {
    Vec3 centre;
    float radius = 0.0f;

    static MeshBounds Of(const MeshData& mesh);
    /// The sphere of an instance drawn with `model` (scaled by its largest axis, so it still holds the
    /// mesh under non-uniform scale).
    MeshBounds Transformed(const Mat4& model) const;
};

}  // namespace sleigh
