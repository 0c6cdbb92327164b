/*
 * Checks the geometry of the built-in primitives without drawing them. A table gives each shape
 * its triangle count, enclosed volume and half extents, and the parameterised tests run over every
 * row. Helpers decide from the triangles alone whether a surface is closed and how much it
 * encloses, which also exposes wrong winding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <tuple>

#include "platform/render/Primitives.h"

namespace sleigh {
namespace {

using Key = std::tuple<int, int, int>;

// Rounds to steps of 0.0001, so 0.5 becomes 5000. Corners of neighbouring triangles then compare
// equal although each triangle may have its own vertices with tiny rounding differences.
Key Quantize(Vec3 p) {
    return {static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
            static_cast<int>(std::lround(p.z * 1e4f))};
}

/// True when every edge is shared by exactly two triangles that run it in opposite directions.
bool IsClosed(const MeshData& m) {
    // Counts directed edges by position rather than by index, since flat shading duplicates
    // vertices.
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const Key a = Quantize(m.positions[m.indices[t + e]]);
            const Key b = Quantize(m.positions[m.indices[t + (e + 1) % 3]]);
            ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // An edge from A to B must occur once, and B to A once. A missing reverse means a hole,
        // and a count of 2 means a flipped or extra triangle.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) return false;
    }
    return true;
}

/// Volume enclosed, positive when the faces wind counter-clockwise seen from outside (left-handed).
float SignedVolume(const MeshData& m) {
    float volume = 0.0f;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]];
        const Vec3 c = m.positions[m.indices[t + 2]];
        // Each triangle forms a tetrahedron with the origin, whose signed volume is a sixth of the
        // triple product. Parts outside the shape cancel out in a closed mesh. Taking c before b
        // gives the sign that suits the left-handed winding.
        volume += a.Dot(c.Cross(b)) / 6.0f;
    }
    return volume;
}

// A half extent of 0 marks the axis along which a shape is flat. The volume is ignored for open
// shapes.
struct PrimitiveCase {
    const char* name;
    std::function<MeshData()> make;
    size_t triangles;
    bool closed;
    float volume;  // expected enclosed volume (closed meshes)
    Vec3 halfExtent;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }

class PrimitivesTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitivesTest, HasExpectedShape) {
    const PrimitiveCase& c = GetParam();
    const MeshData m = c.make();
    ASSERT_EQ(m.positions.size(), m.normals.size());
    ASSERT_EQ(m.indices.size(), c.triangles * 3);
    EXPECT_EQ(IsClosed(m), c.closed);
    if (c.closed) {
        // The 2% leaves room for the rounded volumes in the table; an inside-out mesh gives a
        // negative volume and fails.
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 0.02f);
    }

    // Starts inverted, so the first position replaces both bounds.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vec3 p : m.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-4f);
    EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-4f);
    EXPECT_NEAR(hi.z, c.halfExtent.z, 0.02f);  // polygons with an odd number of corners miss the z extreme
    EXPECT_NEAR(lo.y, -c.halfExtent.y, 1e-4f);
}

TEST_P(PrimitivesTest, NormalsAreUnitFlatAndMatchWinding) {
    const MeshData m = GetParam().make();
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t i0 = m.indices[t], i1 = m.indices[t + 1], i2 = m.indices[t + 2];
        const Vec3 a = m.positions[i0], b = m.positions[i1], c = m.positions[i2];
        // The same corner order as in SignedVolume, so the result points outwards for a correctly
        // wound triangle.
        const Vec3 face = (c - a).Cross(b - a).Normalized();
        for (uint32_t i : {i0, i1, i2}) {
            EXPECT_NEAR(m.normals[i].Length(), 1.0f, 1e-4f);
            // A cosine of 0.999 allows about 2.5 degrees, so smoothed normals on the curved shapes
            // would fail.
            EXPECT_GT(m.normals[i].Dot(face), 0.999f) << "triangle " << t / 3;
        }
    }
}

constexpr float kPi = 3.14159265f;

// With radius 0.5 the 12-sided base has area 0.75. A height of 1 gives the cylinder 0.75 and the
// cone a third of that, 0.25. The capsule adds two domes to such a cylinder, about 0.75 + 0.487 =
// 1.237, and its half height is 0.5 + 0.5 = 1.
INSTANTIATE_TEST_SUITE_P(
    Builtins, PrimitivesTest,
    ::testing::Values(
        PrimitiveCase{"cube", [] { return Primitives::Cube(); }, 12, true, 1.0f, {0.5f, 0.5f, 0.5f}},
        // An icosphere once subdivided holds about 87% of the true ball.
        PrimitiveCase{"sphere", [] { return Primitives::Sphere(1); }, 80, true, 0.4573f, {0.5f, 0.5f, 0.5f}},
        // A 12-sided polygon of radius r has area 3 r^2.
        PrimitiveCase{
            "cylinder", [] { return Primitives::Cylinder(12); }, 48, true, 0.75f, {0.5f, 0.5f, 0.5f}},
        PrimitiveCase{"cone", [] { return Primitives::Cone(12); }, 24, true, 0.25f, {0.5f, 0.5f, 0.5f}},
        // The capsule's two domes (3 rings of 12 sides) hold about 93% of a ball.
        PrimitiveCase{"capsule",
                      [] { return Primitives::Capsule(12, 3); },
                      144,
                      true,
                      0.75f + 4.0f / 3.0f * kPi * 0.125f * 0.93f,
                      {0.5f, 1.0f, 0.5f}},
        PrimitiveCase{"plane", [] { return Primitives::Plane(); }, 2, false, 0.0f, {0.5f, 0.0f, 0.5f}},
        PrimitiveCase{"quad", [] { return Primitives::Quad(); }, 2, false, 0.0f, {0.5f, 0.5f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The shape tests hold for either facing of an open mesh, because its volume is not checked, so
// the direction is pinned here.
TEST(PrimitivesFacingTest, PlaneFacesUpAndQuadFacesTheCamera) {
    for (Vec3 n : Primitives::Plane().normals) EXPECT_EQ(n, Vec3::Up());
    for (Vec3 n : Primitives::Quad().normals) EXPECT_EQ(n, -Vec3::Forward());
}

}  // namespace
}  // namespace sleigh
