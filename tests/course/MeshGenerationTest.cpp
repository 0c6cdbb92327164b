/*
 * Checks how MeshGeneration::Setup turns a list of relative steps into spline points by a running
 * sum, overwriting points from index 0 and leaving later ones alone. The fixture puts the spline
 * and the generator on one object and links them by hand; tests fill vectors, call Setup and
 * compare local positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameRig.h"
#include "course/MeshGeneration.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

class MeshGenerationTest : public testing::GameTest {
protected:
    void SetUp() override {
        SceneObject& course = engine.CreateObject("Course");
        course.Node().SetPosition({5.0f, 100.0f, -20.0f});  // points are written in the spline's local space
        spline = &course.AddComponent<SplinePath>();
        generation = &course.AddComponent<MeshGeneration>();
        generation->splinePath = spline;
    }

    std::vector<Vec3> LocalPoints() const {
        std::vector<Vec3> out;
        for (const SplinePoint& p : spline->points) out.push_back(p.position);
        return out;
    }

    SplinePath* spline = nullptr;
    MeshGeneration* generation = nullptr;
};

TEST_F(MeshGenerationTest, StepsAddUpToTheLocalPoints) {
    generation->vectors = {{2.0f, 0.0f}, {2.0f, 1.0f}, {2.0f, -1.0f}};
    generation->Setup();
    // A step's x moves along z and its y moves up, both added to the previous point: z runs 2, 4,
    // 6 and y runs 0, 1, 0. The first step already counts, so point 0 is not at the origin.
    EXPECT_EQ(LocalPoints(), (std::vector<Vec3>{{0.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 4.0f}, {0.0f, 0.0f, 6.0f}}));
    const SplinePoint& p = spline->points[1];
    EXPECT_EQ(p.tangent, Vec3::Up());
    EXPECT_EQ(p.tangent2, -Vec3::Up());
    EXPECT_EQ(p.normal, Vec3::Up());
    EXPECT_FLOAT_EQ(p.size, 1.0f);
}

TEST_F(MeshGenerationTest, PointsBeyondTheStepsStayAndNoStepsWriteNothing) {
    SplinePoint far;
    far.position = {9.0f, 9.0f, 9.0f};
    for (int i = 0; i < 4; ++i) spline->SetPoint(i, far);
    generation->vectors = {{3.0f, -2.0f}};
    generation->Setup();
    EXPECT_EQ(
        LocalPoints(),
        (std::vector<Vec3>{{0.0f, -2.0f, 3.0f}, {9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f}, {9.0f, 9.0f, 9.0f}}));
    generation->vectors.clear();
    generation->Setup();
    EXPECT_EQ(spline->PointCount(), 4);
    // Point 0 still has the value from the earlier Setup call: an empty list does not reset what
    // was written before.
    EXPECT_EQ(LocalPoints().front(), (Vec3{0.0f, -2.0f, 3.0f}));
}

TEST_F(MeshGenerationTest, WithoutASplineSetupFails) {
    generation->splinePath.Reset();
    generation->vectors = {{1.0f, 1.0f}};
    EXPECT_THROW(generation->Setup(), NullReference);
}

}  // namespace
}  // namespace sleigh
