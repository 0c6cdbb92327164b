#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"

namespace sleigh {

class TypeBuilder;

/// A perspective camera looking along its node's forward axis (+z), up along its up axis.
/// The aspect ratio comes from the screen.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearPlane = 0.3f;     ///< world units
    float farPlane = 1000.0f;   ///< world units

    Camera();
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    /// The main camera: the first active camera (in hierarchy order) whose object has the tag
    /// "MainCamera", else the first active camera; null when there is none. Only the cameras that exist are
    /// looked at, not the whole scene.
    static Camera* Main();
    /// Viewport coordinates of a world point: x and y 0 at the left/bottom edge of the view, 1 at the
    /// right/top; z the distance in front of the camera. A point behind the camera still yields x, y.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    float Aspect() const;

    /// The camera's pose and lens as they are now, to project many points with the same answers as
    /// WorldToViewportPoint without working the pose out for each.
    struct Projection {
        Vec3 position, right, up, forward;
        float tanHalfFov = 0.0f;
        float aspect = 1.0f;
        Vec3 WorldToViewportPoint(Vec3 world) const;
    };
    Projection CurrentProjection() const;

    static void Describe(TypeBuilder& t);

private:
    /// tan of half the (clamped) field of view, worked out again only when the field of view changes.
    float TanHalfFov() const;

    mutable float _tanFieldOfView = -1.0f;  ///< the field of view _tanHalfFov was worked out for
    mutable float _tanHalfFov = 0.0f;
};

}  // namespace sleigh
