/*
 * Turns a shape description into a Bullet collision shape, checking each value before it is used
 * and throwing on the first bad one. The constructor picks a builder by kind: sphere, box, capsule
 * and hull end up in _convex, a static mesh in _triangleMesh, and _root points at whichever shape
 * the body should use. A primitive with an offset centre is wrapped in a compound, while a mesh
 * has its offset added to the vertices. _root is a plain pointer into the owning members, so it is
 * valid only as long as the object lives.
 */
#include "platform/physics/BodyShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sleigh {
namespace {

constexpr float kMaxBoxMargin = 0.04f;   // Bullet's default convex margin, metres
constexpr float kMinTwiceArea = 1e-10f;  // triangles smaller than this (m^2) are dropped as degenerate

void Require(bool ok, const char* message) {
    if (!ok) throw std::invalid_argument(std::string("physics shape: ") + message);
}

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsPositive(Vec3 v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f; }
Vec3 Abs(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
float MaxComponent(Vec3 v) { return std::max({v.x, v.y, v.z}); }
float MinComponent(Vec3 v) { return std::min({v.x, v.y, v.z}); }
btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

BodyShape::BodyShape(const ShapeDesc& desc, bool convexMesh, TriangleMeshCache* meshes) {
    // Testing absolute values lets a mirroring (negative) scale through but refuses a zero on any
    // axis.
    Require(IsFinite(desc.scale) && IsPositive(Abs(desc.scale)), "scale must be finite and non-zero");
    Require(IsFinite(desc.center), "center must be finite");
    // Primitives are symmetric, so their sizes need only the magnitude; the centre and mesh
    // vertices use the signed scale, so a mirrored node mirrors them too.
    const Vec3 scale = Abs(desc.scale);
    switch (desc.kind) {
        case ShapeKind::Sphere:
            BuildSphere(desc, scale);
            break;
        case ShapeKind::Box:
            BuildBox(desc, scale);
            break;
        case ShapeKind::Capsule:
            BuildCapsule(desc, scale);
            break;
        case ShapeKind::Mesh:
            BuildMesh(desc, convexMesh, meshes);
            return;  // the centre is baked into the vertices
        default:
            Require(false, "unknown shape kind");
    }
    _root = _convex.get();
    const Vec3 offset = desc.center.Scaled(desc.scale);
    if (offset != Vec3::Zero()) WrapInCompound(offset);
}

// Members are destroyed in reverse order of declaration, so the compound goes before the convex
// child it points to.
BodyShape::~BodyShape() = default;

btVector3 BodyShape::LocalInertia(float mass) const {
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // Asks the convex shape, not the compound, so the centre offset adds nothing. A triangle mesh
    // has no _convex and gives zero inertia.
    if (_convex) _convex->calculateLocalInertia(mass, inertia);
    return inertia;
}

void BodyShape::BuildSphere(const ShapeDesc& desc, Vec3 scale) {
    Require(std::isfinite(desc.radius) && desc.radius > 0.0f, "sphere radius must be > 0");
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 2, 3) becomes
    // 1.5.
    _innerRadius = desc.radius * MaxComponent(scale);
    _convex = std::make_unique<btSphereShape>(_innerRadius);
}

void BodyShape::BuildBox(const ShapeDesc& desc, Vec3 scale) {
    Require(IsFinite(desc.halfExtents) && IsPositive(desc.halfExtents), "box halfExtents must be > 0");
    const Vec3 half = desc.halfExtents.Scaled(scale);
    _innerRadius = MinComponent(half);
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // The margin is capped at half the thinnest half extent: 0.02 gives a margin of 0.01, while
    // 0.5 gets the full 0.04.
    box->setMargin(std::min(kMaxBoxMargin, _innerRadius * 0.5f));  // a thin box keeps its real size
    _convex = std::move(box);
}

void BodyShape::BuildCapsule(const ShapeDesc& desc, Vec3 scale) {
    Require(std::isfinite(desc.radius) && desc.radius > 0.0f, "capsule radius must be > 0");
    Require(std::isfinite(desc.height) && desc.height >= 0.0f, "capsule height must be >= 0");
    _innerRadius = desc.radius * std::max(scale.x, scale.z);
    // Bullet wants the cylinder length without the caps. Radius 0.5 and height 2 at unit scale
    // give 1; a height below the diameter gives 0, which is a sphere.
    const float cylinder = std::max(0.0f, desc.height * scale.y - 2.0f * _innerRadius);
    _convex = std::make_unique<btCapsuleShape>(_innerRadius, cylinder);
}

void BodyShape::BuildMesh(const ShapeDesc& desc, bool convexMesh, TriangleMeshCache* meshes) {
    Require(desc.mesh != nullptr, "a Mesh shape needs mesh data");
    CopyTriangles(*desc.mesh, desc.scale, desc.center.Scaled(desc.scale));
    if (convexMesh) {
        // The constructor copies the points, so the hull does not depend on _vertices afterwards.
        auto hull = std::make_unique<btConvexHullShape>(_vertices.data(), int(_vertices.size() / 3),
                                                        int(3 * sizeof(btScalar)));
        hull->optimizeConvexHull();
        btVector3 lo, hi;
        hull->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // Half the shortest side of the bounding box stands in for the inner radius. The
        // triangle-mesh path below leaves it at 0.
        _innerRadius = 0.5f * size[size.minAxis()];
        _convex = std::move(hull);
        _root = _convex.get();
        return;
    }
    if (meshes) {
        _triangleMesh = meshes->Get(std::move(_vertices), std::move(_indices));
    } else {
        _triangleMesh = std::make_shared<const TriangleMesh>(std::move(_vertices), std::move(_indices));
    }
    // Moved-from vectors have no guaranteed contents, so both are set to empty explicitly.
    _vertices = {};
    _indices = {};
    _root = &_triangleMesh->Shape();
}

void BodyShape::CopyTriangles(const MeshData& mesh, Vec3 scale, Vec3 offset) {
    MeshArrays(mesh, scale, offset, _vertices, _indices);
}

// Appends to both outputs, and the indices count from the first vertex, so callers must pass empty
// vectors.
void BodyShape::MeshArrays(const MeshData& mesh, Vec3 scale, Vec3 offset, std::vector<btScalar>& vertices,
                           std::vector<int>& indices) {
    Require(!mesh.positions.empty(), "mesh has no positions");
    Require(mesh.indices.size() % 3 == 0, "mesh index count is not a multiple of 3");
    vertices.reserve(mesh.positions.size() * 3);
    for (Vec3 p : mesh.positions) {
        Require(IsFinite(p), "mesh has a non-finite position");
        const Vec3 v = p.Scaled(scale) + offset;
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
    }
    // A mirroring scale flips the winding; swap two corners to keep triangles facing outward.
    const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
    indices.reserve(mesh.indices.size());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        Require(std::max({a, b, c}) < mesh.positions.size(), "mesh index out of range");
        const Vec3 pa = mesh.positions[a].Scaled(scale), pb = mesh.positions[b].Scaled(scale);
        const Vec3 pc = mesh.positions[c].Scaled(scale);
        // The cross product's length is twice the area, so triangles under 5e-11 m^2 are dropped.
        // Their vertices stay, so the remaining indices need no renumbering. The offset is left
        // out above because moving a triangle does not change its area.
        if ((pb - pa).Cross(pc - pa).Length() < kMinTwiceArea) continue;
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {int(a), int(b), int(c)});
    }
    // Also catches an empty index list, which passes the multiple-of-3 check.
    Require(!indices.empty(), "mesh has no triangle with an area");
}

void BodyShape::WrapInCompound(Vec3 offset) {
    // With a single child, Bullet's dynamic AABB tree would gain nothing, so it is turned off.
    _compound = std::make_unique<btCompoundShape>(false, 1);
    _compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(offset)), _convex.get());
    _root = _compound.get();
}

}  // namespace sleigh
