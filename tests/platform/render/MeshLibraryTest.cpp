/*
 * Tests the life of meshes in a MeshLibrary: registering by name, replacing, counting users, and
 * reusing slots. Most tests start from the built-in primitives, which fill the first seven ids,
 * and then add meshes of their own. Version tells replaced geometry apart under one id, while
 * Generation tells apart different meshes that held the same slot. The later tests cover refused
 * input and the byte budget for generated meshes that nobody uses.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/render/MeshLibrary.h"
#include "platform/render/Primitives.h"

namespace sleigh {
namespace {

TEST(MeshLibraryTest, PrimitivesAreRegisteredByName) {
    const MeshLibrary library = MeshLibrary::WithPrimitives();
    EXPECT_EQ(library.Count(), 7u);
    for (const char* name : {"cube", "sphere", "cylinder", "cone", "capsule", "plane", "quad"}) {
        const MeshId id = library.Get(name);
        EXPECT_EQ(library.Name(id), name);
        EXPECT_FALSE(library.Data(id).indices.empty()) << name;
        EXPECT_EQ(library.Version(id), 1u);
    }
    // Two triangles on each of six faces: 12 * 3 = 36 indices.
    EXPECT_EQ(library.Data(library.Get("cube")).indices.size(), 36u);
    EXPECT_FALSE(library.Find("deer").has_value());
}

TEST(MeshLibraryTest, ReplacingKeepsTheIdAndBumpsTheVersion) {
    MeshLibrary library = MeshLibrary::WithPrimitives();
    const MeshId track = library.Register("track", Primitives::Plane());
    // The seven primitives hold ids 0 to 6, so the first mesh added gets 7.
    EXPECT_EQ(track, 7u);
    library.Replace(track, Primitives::Cube());
    EXPECT_EQ(library.Version(track), 2u);
    // Registering a name that is already taken acts as a replacement: same id, version up from 2
    // to 3, and the count stays at 8.
    EXPECT_EQ(library.Register("track", Primitives::Quad()), track);
    EXPECT_EQ(library.Version(track), 3u);
    EXPECT_EQ(library.Data(track).positions, Primitives::Quad().positions);
    EXPECT_EQ(library.Count(), 8u);
}

TEST(MeshLibraryTest, AMeshGoesWithItsLastUserAndItsSlotIsTakenAgain) {
    MeshLibrary library = MeshLibrary::WithPrimitives();
    const MeshId track = library.Register("track:level1:Course/Segment", Primitives::Plane());
    library.AddUser(track);
    library.AddUser(track);
    // Two users were added, so the first removal leaves one and the mesh must stay. No idle budget
    // is set in this test, so the second removal drops it at once.
    library.RemoveUser(track);
    EXPECT_TRUE(library.Contains(track));
    library.RemoveUser(track);
    EXPECT_FALSE(library.Contains(track));
    EXPECT_FALSE(library.Find("track:level1:Course/Segment"));
    EXPECT_EQ(library.Count(), 7u);
    EXPECT_EQ(library.Removals(), 1u);

    const MeshId next = library.Register("track:level2:Course/Segment", Primitives::Cube());
    EXPECT_EQ(next, track) << "the free slot is reused, so ids stay few";
    // The version restarts at 1 for the new mesh, so id and version alone would look like the old
    // one. A cache has to compare the generation as well.
    EXPECT_EQ(library.Generation(next), 2u) << "and a cache can tell the new mesh from the old";
    EXPECT_EQ(library.Version(next), 1u);

    // The same add and remove that ended the track leaves a primitive in place, so ids looked up
    // for primitives remain valid.
    const MeshId cube = library.Get("cube");
    library.AddUser(cube);
    library.RemoveUser(cube);
    EXPECT_TRUE(library.Contains(cube)) << "primitives stay";
}

TEST(MeshLibraryTest, RejectsMalformedDataAndUnknownIdsWithAClearMessage) {
    MeshLibrary library = MeshLibrary::WithPrimitives();
    // Each copy of the quad breaks one rule: an index beyond its 6 positions, 5 normals for 6
    // positions, or 5 indices, which do not make whole triangles.
    MeshData badIndex = Primitives::Quad();
    badIndex.indices[4] = 99;
    MeshData badNormals = Primitives::Quad();
    badNormals.normals.pop_back();
    MeshData badCount = Primitives::Quad();
    badCount.indices.pop_back();

    const std::pair<MeshData*, const char*> cases[] = {{&badIndex, "index 4 is 99"},
                                                       {&badNormals, "6 positions but 5 normals"},
                                                       {&badCount, "whole number"}};
    for (const auto& [data, message] : cases) {
        try {
            library.Register("broken", *data);
            // Reached when Register did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "accepted: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"broken\""), std::string::npos) << e.what();
        }
    }
    EXPECT_FALSE(library.Find("broken").has_value());
    // A refused Replace must leave the old geometry and its version untouched, as the next line
    // checks.
    EXPECT_THROW(library.Replace(library.Get("cube"), badIndex), std::invalid_argument);
    EXPECT_EQ(library.Version(library.Get("cube")), 1u);
    EXPECT_THROW(library.Data(42), std::out_of_range);
    EXPECT_THROW(library.Get("deer"), std::out_of_range);
    EXPECT_THROW(library.Register("", Primitives::Cube()), std::invalid_argument);
}

// With an idle budget, a generated mesh outlives its last user for the next load that asks for the same
// name and source; the oldest unused ones go once they exceed the budget, and a new source misses.
TEST(MeshLibraryTest, UnusedGeneratedMeshesStayWithinTheIdleBudgetOldestFirst) {
    MeshLibrary library = MeshLibrary::WithPrimitives();
    const MeshData plane = Primitives::Plane();
    // Counts positions and normals, hence the factor 2, plus the indices. The budget below then
    // fits exactly two such meshes.
    const size_t planeBytes =
        plane.positions.size() * 2 * sizeof(Vec3) + plane.indices.size() * sizeof(uint32_t);
    library.SetIdleBudget(2 * planeBytes);
    MeshId ids[3];
    for (int i = 0; i < 3; ++i) {
        // The last argument is the source, 100 to 102, which FindGenerated must be given again to
        // get a hit.
        ids[i] = library.Register("track:level" + std::to_string(i), plane, 100 + i);
        library.AddUser(ids[i]);
    }
    // Users leave in the order 0, 1, 2, so level0 has been idle longest when the third mesh
    // exceeds the budget.
    for (const MeshId id : ids) library.RemoveUser(id);
    EXPECT_EQ(library.IdleCount(), 2u);
    EXPECT_FALSE(library.Find("track:level0")) << "the longest unused went";
    ASSERT_EQ(library.FindGenerated("track:level1", 101), ids[1]);
    EXPECT_FALSE(library.FindGenerated("track:level1", 7)) << "another source";
    EXPECT_FALSE(library.FindGenerated("cube", 0));

    // A mesh with a user no longer counts as idle, which leaves level2 as the one idle mesh.
    library.AddUser(ids[1]);
    EXPECT_EQ(library.IdleCount(), 1u);
    EXPECT_EQ(library.Version(ids[1]), 1u) << "taken up again as it was";
    // Registered without a source, so the new geometry must not be handed out for the old source
    // 101.
    library.Register("track:level1", Primitives::Cube());
    EXPECT_FALSE(library.FindGenerated("track:level1", 101)) << "replaced geometry forgets its source";

    // Lowering the budget evicts right away, without waiting for another user to leave.
    library.SetIdleBudget(0);
    EXPECT_EQ(library.IdleCount(), 0u);
    EXPECT_FALSE(library.Find("track:level2"));
    EXPECT_TRUE(library.Contains(ids[1])) << "a mesh in use stays";
}

}  // namespace
}  // namespace sleigh
