/*
 * Describes a collider's shape as a sphere and registers its radius beside the shared Collider
 * fields.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/content/TypeBuilder.h"

namespace sleigh {

void SphereCollider::FillShape(ShapeDesc& shape, MeshData& /*scratch*/) const {
    // The radius goes in unscaled, since ShapeDesc carries the node's scale separately.
    shape.kind = ShapeKind::Sphere;
    shape.radius = radius;
}

void SphereCollider::Describe(TypeBuilder& t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness)
        .Field("radius", &SphereCollider::radius)
        .Operation("Rebuild", &Collider::Rebuild);
}

}  // namespace sleigh
