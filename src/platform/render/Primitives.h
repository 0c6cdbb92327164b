#pragma once
#include "platform/render/MeshData.h"

namespace sleigh {

/// Low-poly built-in meshes, flat shaded (every triangle has its own three vertices and face normal).
/// Winding follows MeshData: counter-clockwise seen from outside in the left-handed world, so the outward
/// normal of triangle (a, b, c) is (c - a) x (b - a).
class Primitives {
public:
    /// Unit cube centred on the origin (-0.5..0.5 on every axis).
    static MeshData Cube();
    /// Icosphere of radius 0.5; `subdivisions` 0 is the bare icosahedron (20 triangles), each step x4.
    static MeshData Sphere(int subdivisions = 1);
    /// Cylinder of radius 0.5 and height 1 along y, centred on the origin, capped.
    static MeshData Cylinder(int sides = 12);
    /// Cone with a base of radius 0.5 at y = -0.5 and its apex at y = 0.5, capped.
    static MeshData Cone(int sides = 12);
    /// Capsule of radius 0.5 and total height 2 along y (hemispheres included), centred on the origin.
    static MeshData Capsule(int sides = 12, int hemisphereRings = 3);
    /// 1x1 plane in x/z centred on the origin, one-sided, facing +y.
    static MeshData Plane();
    /// 1x1 quad in x/y centred on the origin, one-sided, facing -z (towards a camera that looks along +z).
    static MeshData Quad();

    /// Appends one flat triangle; its normal is computed from the winding.
    static void AddTriangle(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c);
    /// Appends a flat quad a-b-c-d (two triangles, same winding as AddTriangle).
    static void AddQuad(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d);
};

}  // namespace sleigh
