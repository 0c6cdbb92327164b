#pragma once

#include "platform/physics/Collider.h"

namespace sleigh {

/// A capsule along the local y axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  ///< total, caps included
    static void Describe(TypeBuilder& t);

protected:
    void FillShape(ShapeDesc& shape, MeshData& scratch) const override;
};

}  // namespace sleigh
