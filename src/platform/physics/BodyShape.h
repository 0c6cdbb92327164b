#pragma once
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/ShapeDesc.h"
#include "platform/physics/TriangleMeshCache.h"

namespace sleigh {

/// The Bullet collision shape of one body, built from a ShapeDesc with its scale and centre baked in.
/// A mesh becomes a triangle mesh with internal-edge info, or its convex hull for a dynamic body. A
/// triangle mesh comes from `meshes` when one is given, shared with every body of the same triangles.
class BodyShape {
public:
    /// Throws std::invalid_argument naming the bad field when the description cannot make a shape.
    BodyShape(const ShapeDesc& desc, bool convexMesh, TriangleMeshCache* meshes = nullptr);
    ~BodyShape();
    BodyShape(const BodyShape&) = delete;
    BodyShape& operator=(const BodyShape&) = delete;

    btCollisionShape& Root() const { return *_root; }
    /// True for a concave triangle mesh, which Bullet cannot simulate as a dynamic body.
    bool IsTriangleMesh() const { return _triangleMesh != nullptr; }
    /// Radius of a sphere that fits inside the shape, metres; sizes the swept sphere of CCD.
    float InnerRadius() const { return _innerRadius; }
    /// Local inertia for a mass in kilograms, about the shape's own centre.
    btVector3 LocalInertia(float mass) const;

    /// The arrays a triangle-mesh shape of `mesh` is made of: x, y, z per vertex, scaled and offset, and
    /// three corners per triangle with an area (the winding kept under a mirroring scale). Throws as the
    /// constructor does. Pure, so a worker preparing a course makes the very arrays a body asks for.
    static void MeshArrays(const MeshData& mesh, Vec3 scale, Vec3 offset, std::vector<btScalar>& vertices,
                           std::vector<int>& indices);

private:
    void BuildSphere(const ShapeDesc& desc, Vec3 scale);
    void BuildBox(const ShapeDesc& desc, Vec3 scale);
    void BuildCapsule(const ShapeDesc& desc, Vec3 scale);
    void BuildMesh(const ShapeDesc& desc, bool convexMesh, TriangleMeshCache* meshes);
    void CopyTriangles(const MeshData& mesh, Vec3 scale, Vec3 offset);
    void WrapInCompound(Vec3 offset);

    std::vector<btScalar> _vertices;  // x, y, z per vertex, scaled and offset
    std::vector<int> _indices;        // three per kept triangle
    std::shared_ptr<const TriangleMesh> _triangleMesh;
    std::unique_ptr<btCollisionShape> _convex;
    std::unique_ptr<btCompoundShape> _compound;
    btCollisionShape* _root = nullptr;
    float _innerRadius = 0.0f;
};

}  // namespace sleigh
