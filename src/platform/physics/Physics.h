#pragma once
#include "platform/math/Vec3.h"

namespace sleigh {

/// World-wide physics settings of the current engine.
class Physics {
public:
    /// World units per second squared; default (0, -9.81, 0).
    static Vec3 Gravity();
    static void SetGravity(Vec3 gravity);
};

}  // namespace sleigh
