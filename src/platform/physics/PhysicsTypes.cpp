/*
 * Adds the rigidbody and the box, capsule, mesh and sphere colliders to a type registry. Each goes
 * in under a string equal to its class name, so renaming a class does not change its registered
 * name.
 */
#include "platform/content/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sleigh {

void RegisterPhysicsTypes(TypeRegistry& registry);

/// Registers the physics components with content.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
}

}  // namespace sleigh
