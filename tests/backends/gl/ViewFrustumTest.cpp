#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include "backends/gl/ViewFrustum.h"
#include "backends/gl/ViewProjection.h"

namespace sleigh {
namespace {

// A camera at the origin looking along +z, 90 degrees high, square, seeing from 1 to 100 units: a point
// (x, y, z) is on screen where |x| and |y| are below z.
TEST(ViewFrustumTest, ASphereIsLeftOutOnlyWhenWhollyOutsideAPlane) {
    CameraView camera;
    camera.fieldOfView = 90.0f;
    camera.nearPlane = 1.0f;
    camera.farPlane = 100.0f;
    const ViewFrustum frustum(ViewProjection::From(camera, 1.0f).viewProjection);
    const struct Case {
        Vec3 centre;
        float radius;
        bool excluded;
    } cases[] = {
        {{0.0f, 0.0f, 10.0f}, 0.5f, false},    // straight ahead
        {{0.0f, 0.0f, -10.0f}, 0.5f, true},    // behind
        {{0.0f, 0.0f, -10.0f}, 11.5f, false},  // behind but reaching past the near plane (z = 1)
        {{12.0f, 0.0f, 10.0f}, 0.5f, true},    // right of the right edge (x = z)
        {{12.0f, 0.0f, 10.0f}, 2.0f, false},   // right of it, overlapping it
        {{0.0f, -12.0f, 10.0f}, 0.5f, true},   // below the bottom edge
        {{0.0f, 0.0f, 102.0f}, 1.0f, true},    // beyond the far plane
        {{0.0f, 0.0f, 102.0f}, 3.0f, false},   // reaching back over it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " r " << c.radius);
        EXPECT_EQ(frustum.Excludes(c.centre, c.radius), c.excluded);
    }
}

}  // namespace
}  // namespace sleigh
#endif
