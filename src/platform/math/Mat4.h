#pragma once
#include <cmath>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// A column-major 4x4 matrix (m[column][row]), as OpenGL reads it.
struct Mat4 {
    /// Below this determinant a 3x3 part counts as singular (a node scaled to nothing).
    static constexpr float kSingular = 1e-30f;

    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    /// Translation, rotation (a unit quaternion) and scale, applied scale first.
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s) {
        const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
        const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
        const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
        Mat4 out;
        out.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
        out.m[0][1] = 2 * (xy + wz) * s.x;
        out.m[0][2] = 2 * (xz - wy) * s.x;
        out.m[1][0] = 2 * (xy - wz) * s.y;
        out.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
        out.m[1][2] = 2 * (yz + wx) * s.y;
        out.m[2][0] = 2 * (xz + wy) * s.z;
        out.m[2][1] = 2 * (yz - wx) * s.z;
        out.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
        out.m[3][0] = t.x;
        out.m[3][1] = t.y;
        out.m[3][2] = t.z;
        return out;
    }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += m[k][row] * o.m[c][k];
                r.m[c][row] = sum;
            }
        return r;
    }
    Vec3 TransformPoint(Vec3 p) const {
        const float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        const float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        const float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
        const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
        return w != 0.0f && w != 1.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
    }
    /// The product with `o` where both are affine (last row 0 0 0 1): a 3x4 product.
    Mat4 TimesAffine(const Mat4& o) const {
        Mat4 r;
        MultiplyAffine(*this, o, r);
        return r;
    }
    /// out = a x b for affine a and b; `out` must be neither of them.
    static void MultiplyAffine(const Mat4& a, const Mat4& b, Mat4& out) {
        for (int c = 0; c < 4; ++c) {
            const float x = b.m[c][0], y = b.m[c][1], z = b.m[c][2];
            out.m[c][0] = a.m[0][0] * x + a.m[1][0] * y + a.m[2][0] * z;
            out.m[c][1] = a.m[0][1] * x + a.m[1][1] * y + a.m[2][1] * z;
            out.m[c][2] = a.m[0][2] * x + a.m[1][2] * y + a.m[2][2] * z;
            out.m[c][3] = 0.0f;
        }
        out.m[3][0] += a.m[3][0];
        out.m[3][1] += a.m[3][1];
        out.m[3][2] += a.m[3][2];
        out.m[3][3] = 1.0f;
    }
    /// The inverse of an affine matrix; false (and `out` untouched) when its 3x3 part is singular, as
    /// for a node scaled to nothing along an axis.
    bool InverseAffine(Mat4& out) const {
        const float a = m[0][0], b = m[1][0], c = m[2][0];
        const float d = m[0][1], e = m[1][1], f = m[2][1];
        const float g = m[0][2], h = m[1][2], i = m[2][2];
        const float c00 = e * i - f * h, c01 = c * h - b * i, c02 = b * f - c * e;
        const float det = a * c00 + b * (f * g - d * i) + c * (d * h - e * g);
        if (!(std::abs(det) > kSingular)) return false;
        const float inv = 1.0f / det;
        Mat4 r;
        r.m[0][0] = c00 * inv;
        r.m[1][0] = c01 * inv;
        r.m[2][0] = c02 * inv;
        r.m[0][1] = (f * g - d * i) * inv;
        r.m[1][1] = (a * i - c * g) * inv;
        r.m[2][1] = (c * d - a * f) * inv;
        r.m[0][2] = (d * h - e * g) * inv;
        r.m[1][2] = (b * g - a * h) * inv;
        r.m[2][2] = (a * e - b * d) * inv;
        const Vec3 t = r.TransformVector(Translation());
        r.m[3][0] = -t.x;
        r.m[3][1] = -t.y;
        r.m[3][2] = -t.z;
        out = r;
        return true;
    }
    Vec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
    /// Column c of the 3x3 part: where the unit axis c goes.
    Vec3 Axis(int c) const { return {m[c][0], m[c][1], m[c][2]}; }
    Vec3 TransformVector(Vec3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
};

}  // namespace sleigh
