#pragma once
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace sleigh {

/// A body's pose at the end of the last two physics steps, so that a frame falling between steps can
/// show it part of the way from one to the other.
struct PoseHistory {
    Vec3 previousPosition;  ///< metres, world space, one step before `position`
    Quat previousRotation;
    Vec3 position;  ///< metres, world space, where the simulation has the body now
    Quat rotation;

    /// The body was put here (made, or moved by the game): nothing to blend from.
    void Reset(Vec3 newPosition, Quat newRotation);
    /// A step ended with the body here.
    void Advance(Vec3 newPosition, Quat newRotation);
    /// `alpha` (0..1) of the way from the previous pose to the current one.
    Vec3 BlendedPosition(float alpha) const;
    Quat BlendedRotation(float alpha) const;
};

}  // namespace sleigh
