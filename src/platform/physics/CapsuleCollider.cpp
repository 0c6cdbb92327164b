/*
 * Describes a capsule to the physics code from the collider's radius and height, and registers its
 * fields and the Rebuild operation by name.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void CapsuleCollider::FillShape(ShapeDesc& shape, MeshData& /*scratch*/) const {
    shape.kind = ShapeKind::Capsule;
    shape.radius = radius;
    // Passed with the caps included; BodyShape subtracts them after scaling.
    shape.height = height;
}

void CapsuleCollider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Operation("Rebuild", &Collider::Rebuild);
}

}  // namespace sleigh
