/*
 * Checks where a Camera projects world points and which camera Camera::Main picks. Projection
 * cases compute the edges of the view from the field of view and the aspect, then compare viewport
 * coordinates. Selection cases build small hierarchies and change tags, activity and components
 * one step at a time, asking for the main camera after each change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "backends/headless/ScriptedInput.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"

namespace sleigh {
namespace {

constexpr float kTolerance = 1e-4f;

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const char* name, Vec3 position = {}, Quat rotation = {}) {
        SceneObject& object = engine.CreateObject(name);
        object.Node().SetPositionAndRotation(position, rotation);
        return object.AddComponent<Camera>();
    }
    // Viewport x and y run from 0 at the left and bottom to 1 at the right and top, and z is the
    // depth along the view. The world point is printed on failure to show which table row broke.
    void ExpectViewport(const Camera& camera, Vec3 world, Vec3 expected) {
        const Vec3 v = camera.WorldToViewportPoint(world);
        EXPECT_NEAR(v.x, expected.x, kTolerance) << world.x << "," << world.y << "," << world.z;
        EXPECT_NEAR(v.y, expected.y, kTolerance) << world.x << "," << world.y << "," << world.z;
        EXPECT_NEAR(v.z, expected.z, kTolerance) << world.x << "," << world.y << "," << world.z;
    }

    Engine engine;
};

TEST_F(CameraTest, ProjectsCentreAndCornersOfTheView) {
    const Camera& camera = MakeCamera("Camera");
    const float depth = 10.0f;
    // Half of 60 degrees gives 10 * tan(30°), about 5.77 units from the centre to the top edge at
    // this depth.
    const float halfHeight = depth * std::tan(30.0f * kDeg2Rad);  // default vertical field of view 60
    const float halfWidth = halfHeight * camera.Aspect();
    struct Case {
        Vec3 world;
        Vec3 viewport;
    };
    // Half of halfWidth lands halfway between the centre and the right edge: 0.5 + 0.5 * 0.5 =
    // 0.75.
    const Case cases[] = {
        {{0.0f, 0.0f, depth}, {0.5f, 0.5f, depth}},
        {{halfWidth, halfHeight, depth}, {1.0f, 1.0f, depth}},
        {{-halfWidth, -halfHeight, depth}, {0.0f, 0.0f, depth}},
        {{halfWidth, -halfHeight, depth}, {1.0f, 0.0f, depth}},
        {{halfWidth * 0.5f, 0.0f, depth}, {0.75f, 0.5f, depth}},
        // Behind the camera the same formula divides by a negative depth: the point comes out mirrored.
        {{halfWidth, halfHeight, -depth}, {0.0f, 0.0f, -depth}},
    };
    for (const Case& c : cases) ExpectViewport(camera, c.world, c.viewport);
}

TEST_F(CameraTest, FollowsTheNodePoseAndTheScreenAspect) {
    ScriptedInput input;
    input.SetScreen(1000, 500, false);
    engine.SetInputSource(&input);
    // One frame runs with the scripted screen in place before the aspect is read; 1000 / 500 gives
    // the 2 expected below.
    engine.RunFrame(1.0 / 60.0);
    const Vec3 eye{1.0f, 2.0f, 3.0f};
    const Camera& camera = MakeCamera("Camera", eye, Quat::Euler(0.0f, 90.0f, 0.0f));  // looks along +x
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    // At depth 4 the half height is about 2.31 and, with aspect 2, the half width about 4.62. That
    // is why the corner point below moves by twice halfHeight along z.
    const float halfHeight = 4.0f * std::tan(30.0f * kDeg2Rad);
    ExpectViewport(camera, eye + Vec3{4.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 4.0f});
    // The camera's right is world -z after the turn.
    ExpectViewport(camera, eye + Vec3{4.0f, halfHeight, -2.0f * halfHeight}, {1.0f, 1.0f, 4.0f});
}

TEST_F(CameraTest, PointInTheCameraPlaneStaysFinite) {
    const Camera& camera = MakeCamera("Camera");
    // The depth is zero here, so a plain perspective divide would yield an infinite x.
    const Vec3 v = camera.WorldToViewportPoint({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_FLOAT_EQ(v.z, 0.0f);
}

// Walks through the fallbacks: no camera gives null, an untagged one will do, a tagged one wins,
// and losing the tagged one returns to the first.
TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("First");
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = MakeCamera("Tagged");
    tagged.Owner().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), &tagged);
    // An inactive object takes its camera out of the choice even though the tag remains.
    tagged.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Disabling the component alone has the same effect, and with both cameras out the result is
    // null again.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainIsTheFirstInHierarchyOrderNotInCreationOrder) {
    SceneObject& rootA = engine.CreateObject("RootA");
    SceneObject& rootB = engine.CreateObject("RootB");
    // The tree is RootA with Child and Later, and RootB with Mid and Deep below it. Cameras are
    // added from the last place in this order to the first, so each new one must take over from
    // those created earlier.
    SceneObject& deepInB = engine.CreateObject("Deep", &engine.CreateObject("Mid", &rootB.Node()).Node());
    Camera& inB = deepInB.AddComponent<Camera>();
    SceneObject& childOfA = engine.CreateObject("Child", &rootA.Node());
    SceneObject& laterChildOfA = engine.CreateObject("Later", &rootA.Node());
    Camera& inLaterChild = laterChildOfA.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &inLaterChild);  // root A comes before root B
    Camera& inChild = childOfA.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &inChild);  // an earlier sibling
    Camera& onRoot = rootA.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &onRoot);  // an ancestor comes before its children
    deepInB.tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), &inB);  // the tag wins over the order
}

}  // namespace
}  // namespace sleigh
