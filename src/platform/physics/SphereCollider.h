#pragma once

#include "platform/physics/Collider.h"

namespace sleigh {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< world units before the node's scale
    static void Describe(TypeBuilder& t);

protected:
    void FillShape(ShapeDesc& shape, MeshData& scratch) const override;
};

}  // namespace sleigh
