#pragma once
#include "platform/math/Mat4.h"
#include "platform/render/RenderFrame.h"

namespace sleigh {

/// The camera's matrices for OpenGL. The camera looks along its forward axis (+z) with its up axis up and
/// its right axis (+x) to the right of the screen; no mirroring, so a triangle counter-clockwise in the
/// world is counter-clockwise on screen.
struct ViewProjection {
    Mat4 view;            ///< world to camera space (x right, y up, z forward)
    Mat4 projection;      ///< camera space to clip space; depth -1 at the near plane, 1 at the far plane
    Mat4 viewProjection;  ///< projection * view
    Vec3 position;
    Vec3 right, up, forward;  ///< the camera's axes in the world
    float tanHalfFovY = 0.0f;
    float aspect = 1.0f;  ///< width / height

    /// `aspect` is width over height; nonsensical fields (fov, planes) are clamped to something drawable.
    static ViewProjection From(const CameraView& camera, float aspect);
    /// Normalised device coordinates of a world point (x right, y up, z depth), valid in front of the camera.
    Vec3 ToNdc(Vec3 world) const;
};

}  // namespace sleigh
