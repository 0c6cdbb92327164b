#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// Triangle geometry in local space: flat arrays, counter-clockwise seen from outside
/// (x right, y up, z forward).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;      ///< one per position
    std::vector<uint32_t> indices;  ///< three per triangle
    /// Optional vertex colours, none or one per position each: they multiply the instance's base and dim
    /// colours, so one mesh can carry the colours of the parts merged into it.
    std::vector<Rgba> colors;
    std::vector<Rgba> dimColors;
};

}  // namespace sleigh
