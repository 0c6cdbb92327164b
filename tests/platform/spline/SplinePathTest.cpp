/*
 * Covers SplinePath from editing its points to the track mesh it generates. Points are stored in
 * local space and read back in world space; on activation the path turns them into a mesh, which
 * goes to the MeshLibrary under a name starting with "track:" and on to the MeshRenderer or
 * MeshCollider of the same object. The fixture gives each test a fresh Engine, and track tests
 * fill in the path while its object is inactive, because activation is what triggers the
 * generation. The reload test runs an engine of its own on a temporary content directory, to count
 * meshes over many loads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/TrackMesh.h"

namespace sleigh {
namespace {

using testing::ExpectNear;

constexpr float kTolerance = 1e-4f;

SplinePoint At(Vec3 position) {
    SplinePoint p;
    p.position = position;
    return p;
}

class SplinePathTest : public ::testing::Test {
protected:
    // Suited to tests that read and edit points: the object is already active when the points
    // arrive, so a generated track needs the order used in MakeTrack.
    SplinePath& Make(std::initializer_list<Vec3> positions) {
        SplinePath& path = engine.CreateObject("Course").AddComponent<SplinePath>();
        for (Vec3 p : positions) path.points.push_back(At(p));
        return path;
    }
    /// A path with a renderer, built inactive so the track is generated when it is first activated.
    SplinePath& MakeTrack(const char* name, std::initializer_list<Vec3> positions) {
        SceneObject& object = engine.CreateObject(name);
        // Everything up to SetActive(true) must happen while the object is inactive, since that
        // call generates the track from whatever the fields hold at that moment.
        object.SetActive(false);
        object.AddComponent<MeshRenderer>();
        SplinePath& path = object.AddComponent<SplinePath>();
        for (Vec3 p : positions) path.points.push_back(At(p));
        path.generateTrack = true;
        // The rebuild test generates its expected mesh with the same 4, so the two must change
        // together.
        path.samplesPerSegment = 4;
        object.SetActive(true);
        return path;
    }
    Engine engine;
};

TEST_F(SplinePathTest, SetPointGrowsButNeverShrinks) {
    // The cases run in order on one path, so each count builds on the last: index 1 overwrites, 4
    // grows the list from 2 to 5, -1 is ignored, 0 and 2 overwrite. Index 3 is not written by a
    // case of its own, which lets the check after the loop see the value it was filled with.
    const struct {
        int index;
        int countAfter;
    } cases[] = {{1, 2}, {4, 5}, {-1, 5}, {0, 5}, {2, 5}};
    SplinePath& path = Make({{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Vec3 where{0.0f, static_cast<float>(c.index), 10.0f};
        path.SetPoint(c.index, At(where));
        EXPECT_EQ(path.PointCount(), c.countAfter);
        if (c.index >= 0) {
            EXPECT_EQ(path.points[static_cast<size_t>(c.index)].position, where);
        }
    }
    // Points added by growing copy the new point rather than jumping to the origin.
    EXPECT_EQ(path.points[3].position, (Vec3{0.0f, 4.0f, 10.0f}));
    EXPECT_THROW(path.SetPoint(SplineCurve::kMaxPoints, At({})), std::invalid_argument);
    EXPECT_EQ(path.PointCount(), 5);
}

TEST_F(SplinePathTest, GetPointAndEvaluateWorldAreInWorldSpace) {
    SplinePath& path = Make({{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 4.0f}});
    path.mode = SplineCurve::Mode::Linear;
    path.points[1].tangent = {0.0f, 1.0f, 0.0f};
    path.Node().SetPosition({10.0f, 0.0f, 0.0f});
    path.Node().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));  // local +z is world +x
    path.Node().SetLocalScale({2.0f, 2.0f, 2.0f});

    const SplinePoint p = path.GetPoint(1);
    // Local (0, 1, 2) is scaled to (0, 2, 4), turned to (4, 2, 0) and moved by 10 along x.
    ExpectNear(p.position, {14.0f, 2.0f, 0.0f});
    EXPECT_EQ(p.tangent, (Vec3{0.0f, 1.0f, 0.0f}));  // only the position is converted
    // Halfway between the last two points is (0, 0.5, 3); scaled, turned and moved it becomes (16,
    // 1, 0).
    ExpectNear(path.EvaluateWorld(1.5f), {16.0f, 1.0f, 0.0f});
    EXPECT_EQ(path.Curve().Count(), 3);
    EXPECT_EQ(path.Curve().GetMode(), SplineCurve::Mode::Linear);
    // Unlike SetPoint, which ignores -1, GetPoint has no value to return for a bad index and
    // throws.
    for (int bad : {-1, 3}) EXPECT_THROW(path.GetPoint(bad), IndexOutOfRange);
}

TEST_F(SplinePathTest, TrackMeshGoesToTheRendererAndIsReplacedOnRebuild) {
    SplinePath& path = MakeTrack("Segment", {{0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 10.0f}, {0.0f, -3.0f, 20.0f}});
    const MeshRenderer& renderer = *path.GetComponent<MeshRenderer>();
    const MeshLibrary& meshes = engine.Meshes();
    // Copied before the rebuild, so that the later comparison is with the original id.
    const MeshId id = renderer.Mesh();

    ASSERT_TRUE(meshes.Contains(id));
    EXPECT_EQ(meshes.Name(id), renderer.mesh);
    EXPECT_EQ(renderer.mesh, "track:" + path.Owner().GetScene()->Name() + ":Segment");
    // MakeTrack leaves width and thickness alone, so 8 and 1 have to match the defaults of
    // SplinePath.
    const MeshData expected = GenerateTrackMesh(path.Curve(), 8.0f, 1.0f, 4);
    EXPECT_EQ(meshes.Data(id).positions, expected.positions);
    EXPECT_EQ(meshes.Data(id).indices, expected.indices);

    path.SetPoint(3, At({0.0f, -3.0f, 30.0f}));
    path.RebuildTrack();
    // The mesh is replaced under the same id, so the renderer's reference still holds, and the
    // version tells users of the mesh that its data changed.
    EXPECT_EQ(renderer.Mesh(), id);
    EXPECT_EQ(meshes.Version(id), 2u);
    EXPECT_EQ(meshes.Data(id).positions, GenerateTrackMesh(path.Curve(), 8.0f, 1.0f, 4).positions);

    // Same object name but another shape: without the "#1" suffix the second track would claim the
    // mesh of the first.
    const SplinePath& other = MakeTrack("Segment", {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}});
    EXPECT_NE(other.GetComponent<MeshRenderer>()->Mesh(), id);
    EXPECT_EQ(other.GetComponent<MeshRenderer>()->mesh,
              "track:" + path.Owner().GetScene()->Name() + ":Segment#1");
}

// A level loaded again and again (each retry and each cycle of the levels) finds its tracks kept: the
// library holds the same meshes under the same names after every load, never regenerated, and after the
// unload only as unused meshes kept for the next load, which the idle budget bounds.
TEST(TrackMeshReloadTest, ReloadingALevelKeepsTheLibraryFlatAndTheNamesStable) {
    // The process id keeps test processes running side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("track-reload-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "scenes");
    const std::string segment = R"({"name": "Segment", "components": [{"type": "MeshRenderer"},
        {"type": "SplinePath", "generateTrack": true, "samplesPerSegment": 2,
         "points": [{"position": [0, 0, 0]}, {"position": [0, -1, 10]}]}]})";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // engine reads it. Both children have the same name, which forces the second track to take a
    // suffix.
    std::ofstream(dir / "scenes/level.json")
        << R"({"objects": [{"name": "Course", "children": [)" << segment << ", " << segment << "]}]}";
    EngineConfig config;
    config.contentDir = dir;
    Engine engine(config);
    engine.SetBuildList({"scenes/level.json"});
    // Meshes that exist before any level is loaded; the later counts are measured from here.
    const size_t primitives = engine.Meshes().Count();
    std::vector<std::string> firstNames;
    std::vector<std::pair<MeshId, uint32_t>> firstVersions;
    for (int load = 0; load < 20; ++load) {
        // The unload is asynchronous, so the frame run after LoadScene lets the exchange finish
        // before anything is counted.
        if (load > 0) engine.UnloadSceneAsync(0);
        engine.LoadScene(0, LoadMode::Additive);
        engine.RunFrame(1.0 / 60);
        std::vector<MeshRenderer*> renderers;
        engine.FindAll(renderers, false);
        std::vector<std::string> names;
        // Names are compared as ordered lists, so FindAll must also return the renderers in the
        // same order after each load.
        for (const MeshRenderer* r : renderers) names.push_back(r->mesh);
        std::vector<std::pair<MeshId, uint32_t>> versions;
        for (const MeshRenderer* r : renderers)
            versions.emplace_back(r->Mesh(), engine.Meshes().Version(r->Mesh()));
        // The first load sets the reference, so the name and version comparisons begin to tell
        // something from the second load on.
        if (load == 0) {
            firstNames = names;
            firstVersions = versions;
        }
        EXPECT_EQ(names, firstNames) << "load " << load;
        EXPECT_EQ(versions, firstVersions) << "load " << load << ": the same meshes, not made again";
        EXPECT_EQ(engine.Meshes().Count(), primitives + 2) << "load " << load;
        EXPECT_EQ(engine.Meshes().IdleCount(), 0u) << "load " << load;
    }
    EXPECT_EQ(firstNames,
              (std::vector<std::string>{"track:level:Course/Segment", "track:level:Course/Segment#1"}));
    engine.UnloadSceneAsync(0);
    engine.RunFrame(1.0 / 60);
    // With the level gone nothing uses its two tracks, but they stay in the library until the
    // budget of 0 evicts them at once.
    EXPECT_EQ(engine.Meshes().IdleCount(), 2u);
    engine.Meshes().SetIdleBudget(0);
    EXPECT_EQ(engine.Meshes().Count(), primitives);
    std::filesystem::remove_all(dir);
}

TEST_F(SplinePathTest, TrackMeshGivesTheColliderItsShape) {
    // Created before the ground is activated, so errors from generating the track or the collider
    // are captured too.
    LogCapture log;
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetActive(false);
    SplinePath& path = ground.AddComponent<SplinePath>();
    path.points = {At({0.0f, 0.0f, -10.0f}), At({0.0f, 0.0f, 10.0f})};
    path.mode = SplineCurve::Mode::Linear;
    path.generateTrack = true;
    // The collider is given no mesh and the object has no renderer, so the shape can come only
    // from the path.
    ground.AddComponent<MeshCollider>();
    ground.SetActive(true);
    SceneObject& ball = engine.CreateObject("Ball");
    ball.Node().SetPosition({0.0f, 2.0f, 0.0f});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    ball.AddComponent<Rigidbody>();

    // Two simulated seconds, time enough for the ball's centre to drop from 2 to its radius of 0.5
    // above the track and settle.
    engine.RunFrames(100, 0.02);

    // The ball rests on the track's top (the curve's height) instead of falling through.
    EXPECT_NEAR(ball.Node().Position().y, 0.5f, 0.1f);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST_F(SplinePathTest, TrackFromTooFewPointsIsALoggedError) {
    LogCapture log;
    const SplinePath& path = MakeTrack("Stub", {{0.0f, 0.0f, 0.0f}});
    // One point makes no segment. The failure is logged and does not escape from SetActive, and
    // the renderer keeps the mesh name it had.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("Stub"));
    EXPECT_EQ(path.GetComponent<MeshRenderer>()->mesh, "cube");
}

}  // namespace
}  // namespace sleigh
