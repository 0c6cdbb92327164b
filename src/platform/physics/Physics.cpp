/*
 * Forwards gravity reads and writes to the physics world of the engine current at the call.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace sleigh {

Vec3 Physics::Gravity() { return Engine::Current().Physics().World().Gravity(); }

void Physics::SetGravity(Vec3 gravity) { Engine::Current().Physics().World().SetGravity(gravity); }

}  // namespace sleigh
