/*
 * Checks the solid that GenerateTrackMesh sweeps along a SplineCurve by its geometric properties,
 * not against a stored mesh: closed surface, outward winding, width, volume, banking and clear
 * errors for bad arguments. Tracks supplies the sample curves, and several tests pick one by
 * position, so their order matters. The tests of the top also fix a layout: its vertices come
 * first in the buffer, a left and right pair per section, and its triangles come first in the
 * index list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/spline/TrackMesh.h"

namespace sleigh {
namespace {

// The outward normal of a triangle wound counter-clockwise seen from outside in the left-handed frame.
Vec3 OutwardNormal(Vec3 a, Vec3 b, Vec3 c) { return (c - a).Cross(b - a); }

Vec3 Corner(const MeshData& mesh, size_t triangle, int corner) {
    return mesh.positions[mesh.indices[triangle * 3 + static_cast<size_t>(corner)]];
}

// The one normal is given to every point. Left empty, it leaves the choice of up direction to the
// generator.
SplineCurve MakeCurve(SplineCurve::Mode mode, const std::vector<Vec3>& positions, Vec3 normal = {}) {
    SplineCurve curve(mode);
    for (size_t i = 0; i < positions.size(); ++i) {
        SplinePoint p;
        p.position = positions[i];
        p.normal = normal;
        curve.SetPoint(static_cast<int>(i), p);
    }
    return curve;
}

struct TrackCase {
    // Printed with failures, since the loops over Tracks would not otherwise tell which curve
    // broke.
    const char* name;
    SplineCurve curve;
};

// Index 0 must stay the straight track of length 20 and index 1 the hilly one with five points;
// tests below work out numbers from them.
std::vector<TrackCase> Tracks() {
    return {
        {"straight", MakeCurve(SplineCurve::Mode::Linear, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}})},
        {"hills and turns", MakeCurve(SplineCurve::Mode::CatmullRom,
                                      {{0, 0, 0}, {2, -3, 10}, {-4, -4, 20}, {3, -9, 32}, {0, -10, 40}})},
        {"banked",
         MakeCurve(SplineCurve::Mode::CatmullRom, {{0, 0, 0}, {5, -1, 10}, {0, -2, 20}}, {1, 2, 0})},
    };
}

/// Positions welded by exact value, so faces that meet at a corner share one id.
std::vector<int> WeldedIds(const MeshData& mesh) {
    // Keys are compared exactly, so faces meet only where the generator wrote identical
    // coordinates. A corner off by one rounding step gets its own id and shows up as an open edge.
    std::map<std::tuple<float, float, float>, int> ids;
    std::vector<int> out;
    for (Vec3 p : mesh.positions) {
        // The size is read before the insertion, so a new position gets the next free id and a
        // repeated one returns its old id: A, B, A gives 0, 1, 0.
        out.push_back(ids.try_emplace({p.x, p.y, p.z}, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

TEST(TrackMeshTest, SolidIsClosedAndConsistentlyWound) {
    for (const TrackCase& track : Tracks()) {
        const MeshData mesh = GenerateTrackMesh(track.curve, 4.0f, 0.5f, 6);
        const std::vector<int> id = WeldedIds(mesh);
        // Counts how often each edge is walked from its first id to its second.
        std::map<std::pair<int, int>, int> directed;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                // The remainder closes the loop: corners 0, 1, 2 give the edges 0-1, 1-2 and 2-0.
                ++directed[{id[mesh.indices[t + k]], id[mesh.indices[t + (k + 1) % 3]]}];
            }
        }
        // Closed and oriented: each edge is walked exactly once in each direction.
        for (const auto& [edge, count] : directed) {
            // A count of 2 means that a neighbour is wound the wrong way or that a face exists
            // twice.
            EXPECT_EQ(count, 1) << track.name;
            // A hole leaves an edge without its reverse. The assertion must stop the test there,
            // because the next check reads through the iterator.
            const auto reverse = directed.find({edge.second, edge.first});
            ASSERT_NE(reverse, directed.end()) << track.name;
            EXPECT_EQ(reverse->second, 1) << track.name;
        }
    }
}

TEST(TrackMeshTest, EveryFaceWindsOutwardAlongItsVertexNormals) {
    for (const TrackCase& track : Tracks()) {
        const MeshData mesh = GenerateTrackMesh(track.curve, 4.0f, 0.5f, 6);
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        for (size_t t = 0; t < mesh.indices.size() / 3; ++t) {
            const Vec3 face =
                OutwardNormal(Corner(mesh, t, 0), Corner(mesh, t, 1), Corner(mesh, t, 2)).Normalized();
            for (int k = 0; k < 3; ++k) {
                // For unit normals 0.9 allows about 26 degrees, room for the bends of the track. A
                // normal averaged over two perpendicular sides would score about 0.71, so the
                // sides need vertices of their own.
                EXPECT_GT(face.Dot(mesh.normals[mesh.indices[t * 3 + k]]), 0.9f)
                    << track.name << " triangle " << t;
            }
        }
    }
}

TEST(TrackMeshTest, TopFacesUpAndSharesItsVertices) {
    const SplineCurve curve = Tracks()[1].curve;
    const MeshData mesh = GenerateTrackMesh(curve, 4.0f, 0.5f, 8);
    const int topIndices = TrackTopIndexCount(curve, 8);
    // Four segments of 8 samples plus the closing section make 33, hence 32 quads of 6 indices, or
    // 192.
    const int sections = (curve.Count() - 1) * 8 + 1;
    ASSERT_EQ(topIndices, (sections - 1) * 6);
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (int t = 0; t < topIndices / 3; ++t) {
        const Vec3 face =
            OutwardNormal(Corner(mesh, t, 0), Corner(mesh, t, 1), Corner(mesh, t, 2)).Normalized();
        EXPECT_GT(face.y, 0.5f) << "triangle " << t;
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = mesh.indices[t * 3 + k];
            const uint32_t b = mesh.indices[t * 3 + (k + 1) % 3];
            // The first 66 vertices belong to the top, so a larger index would mean a triangle
            // borrowing from another side.
            EXPECT_LT(std::max(a, b), static_cast<uint32_t>(sections * 2));
            // Sorting the two ends drops the direction, so this counts the triangles that use the
            // edge.
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    }
    // Only the two long sides and the two ends are open; every other edge joins two triangles by index.
    int open = 0;
    for (const auto& [edge, count] : edges) {
        EXPECT_LE(count, 2);
        open += count == 1 ? 1 : 0;
    }
    // 32 edges along each side and one across each end: 66.
    EXPECT_EQ(open, 2 * (sections - 1) + 2);
}

TEST(TrackMeshTest, TopIsCentredOnTheCurveWithTheGivenWidth) {
    const SplineCurve curve = Tracks()[1].curve;
    const MeshData mesh = GenerateTrackMesh(curve, 3.0f, 0.5f, 4);
    const int sections = (curve.Count() - 1) * 4 + 1;
    for (int i = 0; i < sections; ++i) {
        const Vec3 left = mesh.positions[static_cast<size_t>(2 * i)];
        const Vec3 right = mesh.positions[static_cast<size_t>(2 * i + 1)];
        const Vec3 centre = curve.Evaluate(static_cast<float>(i) / 4.0f);
        EXPECT_NEAR(Vec3::Distance((left + right) * 0.5f, centre), 0.0f, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(left, right), 3.0f, 1e-4f);
        // The line from left to right must be perpendicular to the direction of travel, so each
        // section stands square to the curve.
        EXPECT_NEAR((right - left).Dot(curve.Tangent(static_cast<float>(i) / 4.0f)), 0.0f, 1e-3f);
    }
}

TEST(TrackMeshTest, StraightTrackEnclosesWidthTimesThicknessTimesLength) {
    const MeshData mesh = GenerateTrackMesh(Tracks()[0].curve, 4.0f, 0.5f, 3);
    float volume = 0.0f;
    for (size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        // Each term is six times the signed volume of the tetrahedron between the triangle and the
        // origin. Over a closed surface the parts outside the solid cancel, and the sum divided by
        // 6 is 4 * 0.5 * 20 = 40.
        volume +=
            Corner(mesh, t, 0).Dot(OutwardNormal(Corner(mesh, t, 0), Corner(mesh, t, 1), Corner(mesh, t, 2)));
    }
    EXPECT_NEAR(volume / 6.0f, 4.0f * 0.5f * 20.0f, 1e-3f);
    // Running along +z with +y up, the right edge is at +x and the solid lies below the curve.
    EXPECT_FLOAT_EQ(mesh.positions[1].x, 2.0f);
    for (Vec3 p : mesh.positions) EXPECT_LE(p.y, 0.0f);
}

TEST(TrackMeshTest, SetNormalsBankTheTop) {
    const MeshData mesh = GenerateTrackMesh(
        MakeCurve(SplineCurve::Mode::Linear, {{0, 0, 0}, {0, 0, 10}}, {1, 1, 0}), 2.0f, 0.5f, 2);
    // The normal goes in with length 1.41 and is already perpendicular to the track, so the top
    // should take exactly its direction.
    const Vec3 banked = Vec3{1, 1, 0}.Normalized();
    EXPECT_GT(mesh.normals[0].Dot(banked), 0.9999f);
}

TEST(TrackMeshTest, StraightDropStillGetsAFrame) {
    // Up parallel to the track: the frame must fall back to another axis rather than collapse.
    const MeshData mesh =
        GenerateTrackMesh(MakeCurve(SplineCurve::Mode::Linear, {{0, 0, 0}, {0, -10, 0}}), 2.0f, 0.5f, 2);
    // In a collapsed frame the left and right edges would fall on the same point, at distance 0.
    EXPECT_NEAR(Vec3::Distance(mesh.positions[0], mesh.positions[1]), 2.0f, 1e-4f);
    for (Vec3 n : mesh.normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
}

TEST(TrackMeshTest, BadArgumentsAreClearErrors) {
    const SplineCurve good = Tracks()[0].curve;
    const SplineCurve single = MakeCurve(SplineCurve::Mode::Linear, {{0, 0, 0}});
    struct BadCase {
        // Points at the local curves above, which must outlive the table.
        const SplineCurve* curve;
        float width;
        float thickness;
        int samples;
        const char* mentions;
    };
    // NaN and infinity stand beside the plain bad values because a test such as width <= 0 lets
    // both through. With kMaxTrackSections samples on each of two segments, the total exceeds the
    // limit.
    const BadCase cases[] = {
        {&good, 0.0f, 1.0f, 4, "width"},
        {&good, NAN, 1.0f, 4, "width"},
        {&good, 2.0f, -1.0f, 4, "thickness"},
        {&good, 2.0f, INFINITY, 4, "thickness"},
        {&good, 2.0f, 1.0f, 0, "samplesPerSegment"},
        {&good, 2.0f, 1.0f, kMaxTrackSections, "samplesPerSegment"},
        {&single, 2.0f, 1.0f, 4, "2 points"},
    };
    for (const BadCase& c : cases) {
        try {
            GenerateTrackMesh(*c.curve, c.width, c.thickness, c.samples);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.mentions;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace sleigh
