#pragma once
#include <string>

#include "platform/physics/Collider.h"

namespace sleigh {

/// Triangle-mesh shape (course geometry): a mesh of the MeshLibrary by name, or the mesh handed over by
/// a SplinePath's track.
class MeshCollider : public Collider {
public:
    std::string mesh;
    void SetMesh(const MeshData& data);
    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
