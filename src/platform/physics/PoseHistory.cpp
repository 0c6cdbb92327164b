#include "platform/physics/PoseHistory.h"

#include "platform/math/MathUtil.h"

namespace sleigh {

void PoseHistory::Reset(Vec3 newPosition, Quat newRotation) {
    previousPosition = position = newPosition;
    previousRotation = rotation = newRotation;
}

void PoseHistory::Advance(Vec3 newPosition, Quat newRotation) {
    previousPosition = position;
    previousRotation = rotation;
    position = newPosition;
    rotation = newRotation;
}

Vec3 PoseHistory::BlendedPosition(float alpha) const { return Lerp(previousPosition, position, alpha); }

// Normalised linear blend along the shorter arc: steps are short, so it stays within rounding of a slerp.
Quat PoseHistory::BlendedRotation(float alpha) const {
    const float t = Clamp01(alpha);
    const Quat& a = previousRotation;
    Quat b = rotation;
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

}  // namespace sleigh
