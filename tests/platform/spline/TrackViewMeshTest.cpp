/*
 * Checks the mesh generated for a track's view: face winding, normals that follow the slope, wall
 * and ground shape, and when a renderer is given it. The geometry tests build a curve, generate
 * the mesh from it and read the vertex arrays directly, with no engine involved. The last test
 * instead rebuilds a path inside an engine and looks up the mesh its renderer ends up with.
 */
#include "platform/spline/TrackViewMesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderExtractor.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

SplineCurve Curve(const std::vector<Vec3>& positions) {
    SplineCurve curve(SplineCurve::Mode::CatmullRom);
    for (size_t i = 0; i < positions.size(); ++i) {
        SplinePoint p;
        p.position = positions[i];
        curve.SetPoint(static_cast<int>(i), p);
    }
    return curve;
}

/// A track down a slope that levels out and climbs again.
SplineCurve Valley() { return Curve({{0, 0, 0}, {0, -10, 20}, {0, -14, 40}, {0, -14, 60}, {0, -6, 80}}); }

/// The vertex nearest the curve's centre line at z, on the upward-facing strip.
size_t StripVertexAt(const MeshData& mesh, float z) {
    size_t best = 0;
    float bestScore = 1e9f;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // Skips faces tilted more than 60 degrees from up, and vertices over 3 units off centre,
        // well inside the 7 unit half width the tests use. If nothing passes, the result is index
        // 0.
        if (mesh.normals[i].y < 0.5f || std::abs(mesh.positions[i].x) > 3.0f) continue;
        const float score = std::abs(mesh.positions[i].z - z);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

TEST(TrackViewMeshTest, EveryFaceWindsOutwardAlongItsNormals) {
    const MeshData mesh = GenerateTrackViewMesh(Valley(), 14.0f, 4);
    ASSERT_EQ(MeshLibrary::Validate(mesh), "");
    ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]];
        const Vec3 c = mesh.positions[mesh.indices[t + 2]];
        // The cross product takes c before b to match the mesh's winding: a (0,0,0), b (1,0,0), c
        // (0,0,1) gives (0,1,0), an upward face.
        const Vec3 face = (c - a).Cross(b - a).Normalized();
        // Above 0.9 means each corner normal lies within about 26 degrees of its face, so smoothed
        // normals pass but a flipped triangle does not.
        for (int k = 0; k < 3; ++k) EXPECT_GT(face.Dot(mesh.normals[mesh.indices[t + k]]), 0.9f) << t;
    }
}

TEST(TrackViewMeshTest, TheStripsNormalFollowsTheSlopeSmoothly) {
    const MeshData mesh = GenerateTrackViewMesh(Valley(), 14.0f, 8);
    // Tilted forward on the way down, level in the valley, tilted back on the climb.
    const struct {
        float z;
        // The first stretch drops 10 over 20, so its normal leans towards positive z by about
        // 0.45; the last climbs 8 over 20 and leans back by about 0.37.
        float sign;  ///< of the normal's z
    } cases[] = {{10.0f, 1.0f}, {50.0f, 0.0f}, {75.0f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        const Vec3 n = mesh.normals[StripVertexAt(mesh, c.z)];
        if (c.sign == 0.0f) {
            EXPECT_NEAR(n.z, 0.0f, 0.05f);
        } else {
            EXPECT_GT(n.z * c.sign, 0.2f);
        }
    }
    // Neighbouring sections along the strip turn by little: no facets along the track.
    float sharpest = 1.0f;
    for (float z = 1.0f; z < 79.0f; z += 1.0f)
        sharpest = std::min(
            sharpest, mesh.normals[StripVertexAt(mesh, z)].Dot(mesh.normals[StripVertexAt(mesh, z + 1.0f)]));
    // A dot product of 0.99 allows a turn of about 8 degrees between samples one unit apart.
    EXPECT_GT(sharpest, 0.99f);
}

TEST(TrackViewMeshTest, WallsAreDarkerThanTheStripAndTheGroundBesideThemFallsAway) {
    const TrackLook look;
    const MeshData mesh = GenerateTrackViewMesh(Curve({{0, 0, 0}, {0, 0, 20}}), 14.0f, 2, look);
    // Starting strip at 0 and wall at 2 makes the colour comparison below fail if neither kind of
    // vertex is found. It sets the darkest wall green against the brightest strip green.
    float highest = -1e9f, lowest = 1e9f, strip = 0.0f, wall = 2.0f;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 p = mesh.positions[i];
        highest = std::max(highest, p.y);
        lowest = std::min(lowest, p.y);
        if (std::abs(p.x) < 3.0f && p.y == 0.0f) strip = std::max(strip, mesh.colors[i].g);
        if (p.y == look.bankHeight) wall = std::min(wall, mesh.colors[i].g);
    }
    EXPECT_FLOAT_EQ(highest, look.bankHeight);
    EXPECT_LT(wall, strip);
    EXPECT_FLOAT_EQ(look.GroundAt(7.0f, 3.0f), 0.0f);  // on the track
    // Half the width of 14 plus the bank and shoulder widths reaches the shoulder's outer edge,
    // here on the negative side.
    EXPECT_NEAR(look.GroundAt(7.0f, -(7.0f + look.bankWidth + look.shoulderWidth)), -look.shoulderDrop,
                1e-4f);
    EXPECT_LE(lowest, -look.shoulderDrop);
}

TEST(TrackViewMeshTest, ARendererGetsTheViewMeshWhereFramesAreDrawnAndTheColliderTheSolid) {
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn);
        Engine engine;
        // The extractor is the only difference between the two passes, so it alone decides which
        // mesh the renderer gets.
        if (drawn) engine.AddSystem(std::make_unique<RenderExtractor>(engine));
        SceneObject& object = engine.CreateObject("Track");
        SplinePath& path = object.AddComponent<SplinePath>();
        object.AddComponent<MeshRenderer>();
        object.AddComponent<MeshCollider>();
        for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{0, -5, 20}}) {
            SplinePoint point;
            point.position = p;
            path.points.push_back(point);
        }
        // Set before the rebuild, since the colours are searched for this exact value afterwards.
        path.bankTint = {0.5f, 0.4f, 0.3f, 1.0f};  // a level theme's walls
        path.RebuildTrack();
        const MeshData& shown = engine.Meshes().Data(object.GetComponent<MeshRenderer>()->Mesh());
        EXPECT_EQ(!shown.colors.empty(), drawn);
        EXPECT_EQ(std::count(shown.colors.begin(), shown.colors.end(), path.bankTint) > 0, drawn)
            << "the view mesh's walls take the path's tint";
    }
}

}  // namespace
}  // namespace sleigh
