/*
 * Checks that a view-projection built from a camera sends world points to the expected normalised
 * device coordinates. CameraAt supplies a camera with near plane 0.5 and far plane 100, and ToNdc
 * results are compared with small tolerances or strict signs. The code is compiled only when
 * SLEIGH_HAS_WINDOW is defined.
 */
#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include "backends/gl/ViewProjection.h"

namespace sleigh {
namespace {

CameraView CameraAt(Vec3 position, Quat rotation) {
    CameraView camera;
    camera.position = position;
    camera.rotation = rotation;
    camera.nearPlane = 0.5f;
    camera.farPlane = 100.0f;
    return camera;
}

TEST(ViewProjectionTest, ScreenAxesFollowTheCameraAxes) {
    struct Case {
        Quat rotation;
    };
    const Case cases[] = {
        {Quat::Identity()}, {Quat::Euler(0.0f, 90.0f, 0.0f)}, {Quat::Euler(30.0f, -40.0f, 10.0f)}};
    for (const Case& c : cases) {
        const Vec3 eye{3.0f, 2.0f, -5.0f};
        const ViewProjection vp = ViewProjection::From(CameraAt(eye, c.rotation), 0.5625f);
        const Vec3 ahead = eye + c.rotation.Forward() * 10.0f;
        const Vec3 centre = vp.ToNdc(ahead);
        EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
        EXPECT_GT(vp.ToNdc(ahead + c.rotation.Right()).x, 0.05f);  // right stays right: no mirroring
        // One unit up at depth 10 is about 1 / 5.77 = 0.17 of the half height for a 60 degree
        // view, well above the 0.05 limit.
        EXPECT_GT(vp.ToNdc(ahead + c.rotation.Up()).y, 0.05f);
    }
}

TEST(ViewProjectionTest, DepthRunsFromNearToFarPlane) {
    const ViewProjection vp = ViewProjection::From(CameraAt({}, {}), 1.0f);
    EXPECT_NEAR(vp.ToNdc({0.0f, 0.0f, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(vp.ToNdc({0.0f, 0.0f, 100.0f}).z, 1.0f, 1e-4f);
    // Perspective depth is not linear, so a point at 10 of 100 already lies near 0.91; only the
    // open range is checked.
    const float middle = vp.ToNdc({0.0f, 0.0f, 10.0f}).z;
    EXPECT_GT(middle, -1.0f);
    EXPECT_LT(middle, 1.0f);
    // 60 degrees vertical: a point at 30 degrees above the axis lands on the top edge.
    EXPECT_NEAR(vp.ToNdc({0.0f, 0.57735f * 10.0f, 10.0f}).y, 1.0f, 1e-3f);
}

TEST(ViewProjectionTest, WorldRightAppearsOnTheRightForTheDefaultCamera) {
    const ViewProjection vp =
        ViewProjection::From(CameraAt({0.0f, 5.0f, -10.0f}, Quat::Euler(20.0f, 0.0f, 0.0f)), 0.5625f);
    EXPECT_LT(vp.ToNdc({-2.0f, 0.0f, 10.0f}).x, 0.0f);
    EXPECT_GT(vp.ToNdc({2.0f, 0.0f, 10.0f}).x, 0.0f);
}

}  // namespace
}  // namespace sleigh
#endif
