#pragma once
#include <string>

#include "platform/physics/Collider.h"
#include "platform/render/MeshData.h"

namespace sleigh {

/// Triangle-mesh shape (course geometry): a mesh of the MeshLibrary by name, or the mesh handed over by
/// a SplinePath's track.
class MeshCollider : public Collider {
public:
    std::string mesh;
    void SetMesh(const MeshData& data);
    /// `source` with each triangle's corners reversed, as Bullet must read a mesh wound for the engine.
    static void CopyForBullet(const MeshData& source, MeshData& out);
    static void Describe(TypeBuilder& t);

protected:
    void FillShape(ShapeDesc& shape, MeshData& scratch) const override;

private:
    MeshData _given;         ///< the mesh handed over by SetMesh
    bool _hasGiven = false;  ///< SetMesh was called: `_given` wins over `mesh`
};

}  // namespace sleigh
