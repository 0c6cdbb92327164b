/*
 * Pins the rotation conventions by where the axes end up: +z is forward, positive pitch lowers it
 * and positive yaw turns it toward +x.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Quat.h"

namespace sleigh {
namespace {

using testing::ExpectNear;

TEST(QuatTest, PositivePitchTiltsForwardDown) {
    ExpectNear(Quat::Euler(90, 0, 0).Forward(), {0, -1, 0});
    ExpectNear(Quat::Euler(-30, 0, 0).Forward(), {0, 0.5f, 0.8660254f});
    ExpectNear(Quat::Euler(0, 90, 0).Forward(), {1, 0, 0});
}

TEST(QuatTest, LookRotationPointsForwardAlongDirection) {
    const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0.5f, 1}, {-1, -2, 0.3f}, {0, 0, -1}};
    for (Vec3 d : dirs) {
        const Quat q = Quat::LookRotation(d);
        ExpectNear(q.Forward(), d.Normalized());
        // Holds for the straight-back direction too, where the turn is a full 180 degrees.
        EXPECT_NEAR(q.Right().y, 0.0f, 1e-4f);  // world up keeps the right axis level
    }
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    const Vec3 angles[] = {{10, 20, 30}, {300, 45, 0}, {0, 180, 90}};
    for (Vec3 a : angles) {
        const Quat q = Quat::Euler(a);
        // Different angle triples can describe one rotation, so the axes are compared instead of
        // the angles.
        const Quat back = Quat::Euler(q.EulerAngles());
        ExpectNear(back.Forward(), q.Forward());
        ExpectNear(back.Up(), q.Up());
    }
}

TEST(MathUtilTest, LerpClampsItsFraction) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 0.5f), (Vec3{1, 2, 3}));
    // The fraction 2 is clamped to 1, so no channel exceeds 1.
    EXPECT_EQ(Lerp(Rgba{0, 0, 0, 0}, Rgba{1, 1, 1, 1}, 2.0f), Rgba::White());
}

}  // namespace
}  // namespace sleigh
