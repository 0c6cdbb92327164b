#pragma once
#include <cstdint>

namespace sleigh {

/// Handle of a body in a PhysicsWorld. Ids count up from 1 and are never reused within a world.
using BodyId = uint32_t;

/// The id that names no body.
inline constexpr BodyId kNoBody = 0;

}  // namespace sleigh
