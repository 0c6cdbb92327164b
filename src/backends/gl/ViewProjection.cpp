/*
 * Turns a camera pose and lens into the matrices that take world points to the screen, and
 * projects single points on the CPU with the same result. Matrices are indexed m[column][row], and
 * projection * view applies the view first.
 */
#include "backends/gl/ViewProjection.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace sleigh {

ViewProjection ViewProjection::From(const CameraView& camera, float aspect) {
    ViewProjection vp;
    const Quat rotation = camera.rotation.Normalized();
    vp.position = camera.position;
    vp.right = rotation.Right();
    vp.up = rotation.Up();
    vp.forward = rotation.Forward();
    // Zero, negative and NaN aspects fail this test and become 1, which keeps the division by
    // aspect below finite.
    vp.aspect = aspect > 1e-6f ? aspect : 1.0f;

    // The rows of the view rotation are the camera's axes.
    const Vec3 axes[3] = {vp.right, vp.up, vp.forward};
    for (int row = 0; row < 3; ++row) {
        vp.view.m[0][row] = axes[row].x;
        vp.view.m[1][row] = axes[row].y;
        vp.view.m[2][row] = axes[row].z;
        // Moves the camera's own position to the origin of camera space.
        vp.view.m[3][row] = -axes[row].Dot(camera.position);
    }

    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(camera.nearPlane, 1e-4f);
    // Keeps far strictly beyond near, since both depth terms divide by their difference.
    const float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    vp.tanHalfFovY = std::tan(fov * 0.5f * kDeg2Rad);
    const float f = 1.0f / vp.tanHalfFovY;
    Mat4& p = vp.projection;
    p = Mat4{};
    p.m[0][0] = f / vp.aspect;
    p.m[1][1] = f;
    // With near 1 and far 3 this is 2 and m[3][2] is -3, so z = 1 gives (2 - 3) / 1 = -1 and z = 3
    // gives (6 - 3) / 3 = 1.
    p.m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    p.m[2][3] = 1.0f;  // w = camera-space z: depth grows along the forward axis
    p.m[3][2] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    p.m[3][3] = 0.0f;
    vp.viewProjection = vp.projection * vp.view;
    return vp;
}

Vec3 ViewProjection::ToNdc(Vec3 world) const {
    const Mat4& m = viewProjection;
    const float x = m.m[0][0] * world.x + m.m[1][0] * world.y + m.m[2][0] * world.z + m.m[3][0];
    const float y = m.m[0][1] * world.x + m.m[1][1] * world.y + m.m[2][1] * world.z + m.m[3][1];
    const float z = m.m[0][2] * world.x + m.m[1][2] * world.y + m.m[2][2] * world.z + m.m[3][2];
    const float w = m.m[0][3] * world.x + m.m[1][3] * world.y + m.m[2][3] * world.z + m.m[3][3];
    // A point level with the camera has w near 0 and comes back undivided; behind the camera w is
    // negative, which flips x and y.
    return std::abs(w) > 1e-9f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

}  // namespace sleigh
