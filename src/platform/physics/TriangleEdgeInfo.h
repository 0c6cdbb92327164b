#pragma once
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <vector>

struct btTriangleInfoMap;

namespace sleigh {

/// Fills `map` with the internal-edge info of a triangle mesh as btGenerateInternalEdgeInfo does, with the
/// same values bit for bit. Bullet asks its tree for the triangles near each triangle and tests every one
/// of them; here the neighbours across each edge come from the shared corners instead, so the cost is
/// linear in the triangles and no shape is needed (it may run while the shape builds its tree).
/// `vertices` (x, y, z each) and `indices` (three per triangle) are the arrays the shape reads, unscaled.
/// Returns true, or leaves `map` empty and returns false for a mesh where the shortcut could differ
/// (corners that nearly but not exactly coincide, an edge of more than two triangles, a triangle with a
/// repeated corner, a value that is not finite): that one needs Bullet's routine on the built shape. The
/// caller attaches the map to the shape. The work is split into `shares` run side by side (0: as many as the
/// mesh's size and the cores make worth it); the map is the same.
bool FillInternalEdgeInfo(const std::vector<btScalar>& vertices, const std::vector<int>& indices,
                          btTriangleInfoMap& map, size_t shares = 0);

/// The shape's local bounds as btTriangleMeshShape computes them from the triangles, for a mesh's premade
/// bounds: the extremes of the corners the triangles use. Returns false for a mesh without triangles or with
/// a corner out of range.
bool TriangleBounds(const std::vector<btScalar>& vertices, const std::vector<int>& indices, btVector3& min,
                    btVector3& max);

}  // namespace sleigh
