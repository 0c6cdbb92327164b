/*
 * Converts directions to a rotation and a rotation to angles. LookRotation builds three
 * perpendicular axes and reads the quaternion from their matrix, while EulerAngles rotates the
 * unit axes and takes the angles from where they land.
 */
#include "platform/math/Quat.h"

#include <algorithm>

#include "platform/math/Angles.h"

namespace sleigh {

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f.SqrLength() < 1e-12f) return Identity();
    Vec3 r = up.Cross(f);
    if (r.SqrLength() < 1e-12f) r = Vec3::Right();  // looking straight up or down
    r = r.Normalized();
    const Vec3 u = f.Cross(r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace equals 4w² - 1, so a positive one means w is above 0.5. Otherwise the largest
    // diagonal entry picks the largest of x, y and z, which keeps the divisor well away from zero.
    const float trace = m00 + m11 + m22;
    // Each branch divides by its largest term, s = 4 * that component, through one reciprocal.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        const float inv = 1.0f / s;
        return Quat{(m21 - m12) * inv, (m02 - m20) * inv, (m10 - m01) * inv, 0.25f * s}.Normalized();
    }
    if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        const float inv = 1.0f / s;
        return Quat{0.25f * s, (m01 + m10) * inv, (m02 + m20) * inv, (m21 - m12) * inv}.Normalized();
    }
    if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        const float inv = 1.0f / s;
        return Quat{(m01 + m10) * inv, 0.25f * s, (m12 + m21) * inv, (m02 - m20) * inv}.Normalized();
    }
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    const float inv = 1.0f / s;
    return Quat{(m02 + m20) * inv, (m12 + m21) * inv, 0.25f * s, (m10 - m01) * inv}.Normalized();
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    const Vec3 f = Forward();
    const Vec3 u = Up();
    // Forward's y is -sin(pitch). The clamp stops rounding slightly past 1 from turning asin into
    // NaN.
    const float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(f.y) < 0.9999f) {
        yaw = std::atan2(f.x, f.z);
        const Vec3 r = Right();
        // Both arguments carry the factor cos(pitch), which is positive here and cancels out.
        roll = std::atan2(r.y, u.y);
    } else {
        // Close to straight up or down, yaw and roll turn about the same axis and cannot be told
        // apart, so roll stays 0 and yaw takes the whole turn.
        const Vec3 r = Right();
        yaw = std::atan2(-r.z, r.x);
    }
    // asin and atan2 can return negative angles: a pitch of -30 comes back as 330.
    auto wrap = [](float rad) {
        float d = rad * kRad2Deg;
        while (d < 0.0f) d += 360.0f;
        while (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(pitch), wrap(yaw), wrap(roll)};
}

}  // namespace sleigh
