/*
 * Compares two ways of filling Bullet's internal edge map for a triangle mesh: Bullet's own
 * btGenerateInternalEdgeInfo and FillInternalEdgeInfo. Hand-made and generated meshes go through
 * Built once each way, and the two maps are then matched triangle by triangle, down to the bits of
 * the angles. Two of the meshes are shaped so that FillInternalEdgeInfo has to decline, which
 * sends Built back to Bullet's routine. Further tests vary the share count and try a mesh without
 * triangles.
 */
#include "platform/physics/TriangleEdgeInfo.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/spline/TrackMesh.h"

namespace sleigh {
namespace {

// Flat arrays: three scalars make a vertex and three indices a triangle. Built hands Bullet raw
// pointers into both vectors, so a Mesh must outlive its Built and must not be resized meanwhile.
struct Mesh {
    std::string name;
    bool shortcut;  ///< the neighbours can be found through shared corners
    std::vector<btScalar> vertices;
    std::vector<int> indices;
};

/// One mesh's shape with its edge info, built either way.
struct Built {
    // The strides are the byte size of one triangle and of one vertex, because both arrays are
    // tightly packed.
    Built(Mesh& mesh, bool ours)
        : triangles(static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(), int(3 * sizeof(int)),
                    static_cast<int>(mesh.vertices.size() / 3), mesh.vertices.data(),
                    int(3 * sizeof(btScalar))) {
        btVector3 lo, hi;
        // The bounds must be set before the shape is constructed, since its constructor reads them
        // from the mesh interface and otherwise computes them from the triangles.
        if (ours && TriangleBounds(mesh.vertices, mesh.indices, lo, hi)) triangles.setPremadeAabb(lo, hi);
        shape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        // On false the same map goes to Bullet's routine below, so a declined attempt must leave
        // no entries behind, or the size comparison in the test would fail.
        shortcut = ours && FillInternalEdgeInfo(mesh.vertices, mesh.indices, map);
        if (shortcut) {
            // Bullet's generator attaches the map to the shape itself; on this path it has to be
            // done by hand.
            shape->setTriangleInfoMap(&map);
        } else {
            btGenerateInternalEdgeInfo(shape.get(), &map);
        }
    }
    // The shape keeps raw pointers to the triangles and to the map, so a Built must stay where it
    // was constructed. Declaring the triangles first also makes them outlive the shape on
    // destruction.
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btTriangleInfoMap map;
    bool shortcut = false;
};

// Unlike ==, this tells 0.0 from -0.0 and accepts two NaNs with equal bits.
bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Mesh FromMeshData(std::string name, const MeshData& data) {
    Mesh mesh{std::move(name), true, {}, {}};
    for (Vec3 p : data.positions) mesh.vertices.insert(mesh.vertices.end(), {p.x, p.y, p.z});
    for (uint32_t i : data.indices) mesh.indices.push_back(static_cast<int>(i));
    return mesh;
}

Mesh Track() {
    SplineCurve curve(SplineCurve::Mode::CatmullRom);
    // The height mostly falls but rises from -3 to -2 between the second and third point, so the
    // surface bends both ways.
    const Vec3 points[] = {{0, 0, 0}, {0, -3, 10}, {0, -2, 20}, {0, -9, 32}, {0, -10, 40}, {0, -16, 55}};
    for (int i = 0; i < 6; ++i) {
        SplinePoint p;
        p.position = points[i];
        curve.SetPoint(i, p);
    }
    return FromMeshData("hilly track", GenerateTrackMesh(curve, 14.0f, 1.0f, 8));
}

/// A bumpy open grid: every inner edge has two triangles, the rim edges one.
Mesh Grid() {
    Mesh mesh{"bumpy grid", true, {}, {}};
    constexpr int kSide = 12;
    // 13 by 13 vertices make 12 * 12 * 2 = 288 triangles. The heights step through 0 to 1.2 by the
    // remainder modulo 5, so neighbouring triangles meet at varied angles.
    for (int z = 0; z <= kSide; ++z)
        for (int x = 0; x <= kSide; ++x)
            mesh.vertices.insert(mesh.vertices.end(),
                                 {float(x), 0.3f * float((x * 7 + z * 3) % 5), float(z)});
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            // For x = 0, z = 0 the corners are a = 0, b = 1, c = 13, d = 14. The triangles (0, 13,
            // 1) and (1, 13, 14) share the edge 1-13 and run it in opposite directions, which
            // keeps the winding consistent.
            const int a = z * (kSide + 1) + x, b = a + 1, c = a + kSide + 1, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

/// Three triangles on one edge, which Bullet's own routine settles by its query order.
Mesh Fin() {
    // All three triangles use corners 0 and 1, and the first and third even run that edge in the
    // same direction, so no triangle has a single clear neighbour there.
    return {"three triangles on one edge",
            false,
            {0, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0, 0, 0, 1, 0},
            {0, 1, 2, 1, 0, 3, 0, 1, 4}};
}

/// Two triangles whose shared corners differ by less than Bullet's equal-vertex distance.
Mesh NearlyWelded() {
    // Corners 3 and 4 lie 0.00002 from corners 0 and 1. The triangles have no index in common, yet
    // Bullet compares positions and treats them as neighbours, so matching exact corners would
    // miss the pair.
    return {"nearly welded corners",
            false,
            {0, 0, 0, 0, 0, 1, 1, 0, 0, 0.00002f, 0, 0, 0, 0, 1.00002f, -1, 0.5f, 0.5f},
            {0, 1, 2, 4, 3, 5}};
}

TEST(TriangleEdgeInfoTest, EqualsBulletsOwnEdgeInfoBitForBit) {
    std::vector<Mesh> meshes = {Track(), Grid(), Fin(), NearlyWelded()};
    for (Mesh& mesh : meshes) {
        SCOPED_TRACE(mesh.name);
        Built bullet(mesh, false);
        Built ours(mesh, true);
        // Without this check a FillInternalEdgeInfo that declined every mesh would pass, as Built
        // would then compare Bullet with itself.
        EXPECT_EQ(ours.shortcut, mesh.shortcut);
        EXPECT_EQ(ours.shape->getTriangleInfoMap(), &ours.map);
        ASSERT_EQ(ours.map.size(), bullet.map.size());
        // Counts the compared entries, so that two empty maps cannot pass as equal.
        int withInfo = 0;
        for (int t = 0; t < static_cast<int>(mesh.indices.size() / 3); ++t) {
            const btTriangleInfo* expected = bullet.map.find(t);
            const btTriangleInfo* got = ours.map.find(t);
            // Stops the test on a mismatch, because got is dereferenced below whenever expected is
            // set.
            ASSERT_EQ(got != nullptr, expected != nullptr) << "triangle " << t;
            if (!expected) continue;
            ++withInfo;
            EXPECT_EQ(got->m_flags, expected->m_flags) << "triangle " << t;
            EXPECT_TRUE(SameBits(got->m_edgeV0V1Angle, expected->m_edgeV0V1Angle)) << "triangle " << t;
            EXPECT_TRUE(SameBits(got->m_edgeV1V2Angle, expected->m_edgeV1V2Angle)) << "triangle " << t;
            EXPECT_TRUE(SameBits(got->m_edgeV2V0Angle, expected->m_edgeV2V0Angle)) << "triangle " << t;
        }
        EXPECT_GT(withInfo, 0);
        // The premade bounds are those the shape finds itself, so the tree over them is the same.
        EXPECT_EQ(ours.shape->getLocalAabbMin(), bullet.shape->getLocalAabbMin());
        EXPECT_EQ(ours.shape->getLocalAabbMax(), bullet.shape->getLocalAabbMax());
    }
}

// The result must be the same however many shares are asked for, including 7, which need not
// divide the triangle count evenly.
TEST(TriangleEdgeInfoTest, ShareCountDoesNotChangeTheMap) {
    Mesh track = Track();
    Built bullet(track, false);
    for (size_t shares : {1, 2, 3, 7}) {
        btTriangleInfoMap map;
        ASSERT_TRUE(FillInternalEdgeInfo(track.vertices, track.indices, map, shares)) << shares;
        ASSERT_EQ(map.size(), bullet.map.size()) << shares;
        for (int i = 0; i < bullet.map.size(); ++i) {
            // Looked up by Bullet's key rather than by position, so the order in which entries
            // were inserted does not matter.
            const btTriangleInfo* got = map.find(bullet.map.getKeyAtIndex(i));
            ASSERT_NE(got, nullptr) << shares;
            EXPECT_EQ(std::memcmp(got, bullet.map.getAtIndex(i), sizeof(btTriangleInfo)), 0) << shares;
        }
    }
}

TEST(TriangleEdgeInfoTest, BoundsOfAMeshWithoutTrianglesAreNone) {
    btVector3 lo, hi;
    // One vertex is given but no index, so the refusal rests on the missing triangles. The bounds
    // are not read afterwards.
    EXPECT_FALSE(TriangleBounds({0, 0, 0}, {}, lo, hi));
}

}  // namespace
}  // namespace sleigh
