#include "platform/core/SceneNode.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace sleigh {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A parent stretched along z holding a child turned a quarter round: the parent's stretch applies in the
// parent's frame, after the child's turn, so the child's forward axis (+z) runs along world x unstretched
// and its right axis (+x) runs along world -z stretched twice.
class UnevenScaleTest : public ::testing::Test {
protected:
    UnevenScaleTest() {
        parent.Node().SetLocalScale({1.0f, 1.0f, 2.0f});
        child.Node().SetLocalRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
        tip.Node().SetLocalPosition({0.0f, 0.0f, 10.0f});
    }

    Engine engine;
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = engine.CreateObject("Child", &parent.Node());
    SceneObject& tip = engine.CreateObject("Tip", &child.Node());
};

TEST_F(UnevenScaleTest, WorldPointsComposeTheWholeChain) {
    ExpectNear(tip.Node().Position(), {10.0f, 0.0f, 0.0f}, "a node's world position");
    ExpectNear(child.Node().TransformPoint({0.0f, 0.0f, 10.0f}), {10.0f, 0.0f, 0.0f}, "TransformPoint");
    ExpectNear(child.Node().TransformPoint({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, -2.0f}, "the stretched axis");
    ExpectNear(child.Node().LocalToWorld().TransformPoint({0.0f, 0.0f, 10.0f}), {10.0f, 0.0f, 0.0f},
               "the drawing matrix");
    ExpectNear(child.Node().InverseTransformPoint({10.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 10.0f},
               "InverseTransformPoint");
    ExpectNear(child.Node().LossyScale(), {2.0f, 1.0f, 1.0f}, "the world scale read back along its own axes");
}

TEST_F(UnevenScaleTest, WorldPlacementAndReparentingKeepWhatTheWorldSees) {
    tip.Node().SetPosition({4.0f, 1.0f, -6.0f});
    ExpectNear(tip.Node().Position(), {4.0f, 1.0f, -6.0f}, "SetPosition");

    SceneObject& loose = engine.CreateObject("Loose");
    loose.Node().SetPosition({3.0f, 0.0f, 5.0f});
    loose.Node().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
    const Vec3 probe{1.0f, 2.0f, 3.0f};
    const Vec3 before = loose.Node().TransformPoint(probe);
    const Vec3 forward = loose.Node().Forward();
    loose.Node().SetParent(&parent.Node());
    ExpectNear(loose.Node().TransformPoint(probe), before, "re-parenting keeps the world pose");
    ExpectNear(loose.Node().LossyScale(), {1.0f, 1.0f, 1.0f}, "and the world scale");
    loose.Node().Detach();
    ExpectNear(loose.Node().TransformPoint(probe), before, "and so does detaching");
    // Back under a turned parent, the world rotation and scale are worked out for the new chain.
    loose.Node().SetParent(&child.Node());
    ExpectNear(loose.Node().Forward(), forward, "a root put under a turned parent keeps its heading");
    ExpectNear(loose.Node().TransformPoint(probe), before, "and its world pose");
}

}  // namespace
}  // namespace sleigh
