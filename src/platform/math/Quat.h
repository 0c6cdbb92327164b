#pragma once
#include <cmath>

#include "platform/math/Angles.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// A unit quaternion rotation. Euler angles are in degrees, applied z, then x, then y
/// (roll, pitch, yaw); a positive pitch tilts the forward axis (+z) downwards.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }

    static Quat AxisAngle(Vec3 axis, float degrees) {
        const Vec3 n = axis.Normalized();
        const float half = degrees * 0.5f * kDeg2Rad;
        const float s = std::sin(half);
        return {n.x * s, n.y * s, n.z * s, std::cos(half)};
    }

    static Quat Euler(float pitch, float yaw, float roll) {
        return AxisAngle(Vec3::Up(), yaw) * AxisAngle(Vec3::Right(), pitch) *
               AxisAngle(Vec3::Forward(), roll);
    }
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    /// Rotation whose forward axis points along `forward` with `up` as the up reference.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    /// Euler angles in degrees (x pitch, y yaw, z roll), each in [0, 360).
    Vec3 EulerAngles() const;

    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = u.Cross(v) * 2.0f;
        return v + t * w + u.Cross(t);
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    /// Unit length; a quaternion already unit to within rounding comes back as it is.
    Quat Normalized() const {
        const float sq = x * x + y * y + z * z + w * w;
        if (std::abs(sq - 1.0f) <= 2e-7f) return *this;
        if (sq <= 1e-18f) return Identity();
        const float inv = 1.0f / std::sqrt(sq);
        return {x * inv, y * inv, z * inv, w * inv};
    }
    constexpr bool operator==(const Quat&) const = default;

    constexpr Vec3 Forward() const { return *this * Vec3::Forward(); }
    constexpr Vec3 Right() const { return *this * Vec3::Right(); }
    constexpr Vec3 Up() const { return *this * Vec3::Up(); }
};

}  // namespace sleigh
