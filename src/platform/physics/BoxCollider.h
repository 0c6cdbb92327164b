#pragma once

#include "platform/physics/Collider.h"

namespace sleigh {

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f, 1.0f, 1.0f};  ///< full extents before the node's scale
    static void Describe(TypeBuilder& t);

protected:
    void FillShape(ShapeDesc& shape, MeshData& scratch) const override;
};

}  // namespace sleigh
