/*
 * Checks that a mesh's bounding sphere still reaches the vertices after it is carried through a
 * model matrix, uneven scale included, and that an empty mesh yields radius 0.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshBounds.h"
#include "platform/render/MeshLibrary.h"

namespace sleigh {
namespace {

TEST(MeshBoundsTest, HoldsEveryVertexOfTheMeshAndOfItsInstances) {
    MeshData mesh;
    mesh.positions = {{1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {2.0f, -1.0f, 4.0f}};
    const MeshBounds bounds = MeshBounds::Of(mesh);
    EXPECT_NEAR(bounds.centre.x, 2.0f, 1e-5f);
    // The z values are 0, 0, 0 and 4, so the middle of their extent is 2 while their mean is 1;
    // this line tells the two apart.
    EXPECT_NEAR(bounds.centre.z, 2.0f, 1e-5f);
    const Mat4 models[] = {
        Mat4::Identity(),
        Mat4::TRS({5.0f, -2.0f, 7.0f}, Quat::Euler(10.0f, 70.0f, -20.0f), {1.0f, 3.0f, 0.5f}),
        Mat4::TRS({0.0f, 0.0f, 0.0f}, Quat::Identity(), {4.0f, 0.25f, 0.25f})};
    for (const Mat4& model : models) {
        const MeshBounds placed = bounds.Transformed(model);
        for (const Vec3& p : mesh.positions)
            EXPECT_LE((model.TransformPoint(p) - placed.centre).Length(), placed.radius + 1e-4f);
    }
    EXPECT_EQ(MeshBounds::Of(MeshData{}).radius, 0.0f);
    // A unit cube's sphere is its corners' (about 0.87 for a side of 1), not more.
    const MeshLibrary library = MeshLibrary::WithPrimitives();
    EXPECT_NEAR(MeshBounds::Of(library.Data(library.Get("cube"))).radius, 0.866f, 0.01f);
}

}  // namespace
}  // namespace sleigh
