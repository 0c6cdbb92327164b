/*
 * Describes a box to the physics code from the collider's size, and registers its fields and the
 * Rebuild operation by name.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void BoxCollider::FillShape(ShapeDesc& shape, MeshData& /*scratch*/) const {
    shape.kind = ShapeKind::Box;
    // Half extents run from centre to face, so a size of 1 becomes 0.5.
    shape.halfExtents = size * 0.5f;
}

void BoxCollider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness)
        .Field("size", &BoxCollider::size)
        .Operation("Rebuild", &Collider::Rebuild);
}

}  // namespace sleigh
