/*
 * Builds the built-in shapes from flat-shaded triangles. Every shape ends in AddTriangle, which
 * gives each triangle three vertices of its own and one shared normal, so edges stay sharp and no
 * vertex is reused. The order of the corners decides which way a face points, so the helpers for
 * bands, caps and quads all take care to list them counter-clockwise from outside. Round shapes
 * are stacked from rings about the y axis, while the sphere starts from an icosahedron that is
 * split and pushed outwards.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sleigh {
namespace {

constexpr float kPi = 3.14159265f;

Vec3 RingPoint(int i, int sides, float radius, float y) {
    // The modulo makes the point after the last one identical to the first, so the ring closes
    // without a rounding gap.
    const float angle = 2.0f * kPi * static_cast<float>(i % sides) / static_cast<float>(sides);
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

/// Tube side between two rings (bottom at yLow, top at yHigh), quads facing outwards.
void AddRingBand(MeshData& mesh, int sides, float rLow, float yLow, float rHigh, float yHigh) {
    for (int i = 0; i < sides; ++i) {
        const Vec3 b0 = RingPoint(i, sides, rLow, yLow), b1 = RingPoint(i + 1, sides, rLow, yLow);
        const Vec3 t0 = RingPoint(i, sides, rHigh, yHigh), t1 = RingPoint(i + 1, sides, rHigh, yHigh);
        // A ring of radius 0 is a single point, and a quad there would contain a triangle without
        // area and so without a normal. One triangle per side is enough.
        if (rLow <= 0.0f) {
            Primitives::AddTriangle(mesh, b0, t1, t0);
        } else if (rHigh <= 0.0f) {
            Primitives::AddTriangle(mesh, b0, b1, t0);
        } else {
            Primitives::AddQuad(mesh, b0, b1, t1, t0);
        }
    }
}

/// Flat disc at height y; `up` chooses whether it faces +y or -y.
void AddCap(MeshData& mesh, int sides, float radius, float y, bool up) {
    const Vec3 centre{0.0f, y, 0.0f};
    for (int i = 0; i < sides; ++i) {
        const Vec3 p0 = RingPoint(i, sides, radius, y), p1 = RingPoint(i + 1, sides, radius, y);
        if (up) {
            Primitives::AddTriangle(mesh, centre, p0, p1);
        } else {
            Primitives::AddTriangle(mesh, centre, p1, p0);
        }
    }
}

using Tri = std::array<Vec3, 3>;

// The corners all lie about 1.902 from the centre, not 1; Sphere brings them to its radius.
std::vector<Tri> Icosahedron() {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const std::array<Vec3, 12> v = {Vec3{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                    {0, -1, t},     {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                    {t, 0, -1},     {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    // Counter-clockwise seen from outside in a right-handed frame; swapped below for ours.
    static constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<Tri> tris;
    tris.reserve(20);
    for (const auto& f : kFaces) tris.push_back({v[f[0]], v[f[2]], v[f[1]]});
    return tris;
}

// Splits each triangle into four at its edge midpoints and keeps the winding. The midpoints still
// lie on the flat face, and Sphere moves them outwards later.
std::vector<Tri> Subdivide(const std::vector<Tri>& tris) {
    std::vector<Tri> out;
    out.reserve(tris.size() * 4);
    for (const Tri& t : tris) {
        const Vec3 ab = (t[0] + t[1]) * 0.5f, bc = (t[1] + t[2]) * 0.5f, ca = (t[2] + t[0]) * 0.5f;
        out.push_back({t[0], ab, ca});
        out.push_back({ab, t[1], bc});
        out.push_back({ca, bc, t[2]});
        out.push_back({ab, bc, ca});
    }
    return out;
}

}  // namespace

void Primitives::AddTriangle(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c) {
    // The product is taken as c before b so that it points outwards in this frame: corners
    // (0,0,0), (1,0,0) and (0,1,0) give (0,0,-1), towards a viewer looking along +z.
    const Vec3 normal = (c - a).Cross(b - a).Normalized();
    // Taken before the corners are added: a mesh with 6 positions gets indices 6, 7 and 8. Vertex
    // colours are not extended here, so a caller with a coloured mesh has to add them to keep the
    // counts equal.
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    for (Vec3 p : {a, b, c}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
}

// The corners must run around the outline, because the quad is cut along the diagonal from a to c.
void Primitives::AddQuad(MeshData& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

MeshData Primitives::Cube() {
    MeshData m;
    constexpr float h = 0.5f;
    // Each face listed counter-clockwise as seen from outside.
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});  // -z
    AddQuad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h});      // +z
    AddQuad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});      // +x
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h});  // -x
    AddQuad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});      // +y
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h});  // -y
    return m;
}

MeshData Primitives::Sphere(int subdivisions) {
    std::vector<Tri> tris = Icosahedron();
    // Each step multiplies the triangles by four, so the limit of 5 caps the sphere at 20480
    // triangles, or 61440 vertices.
    for (int i = 0; i < std::clamp(subdivisions, 0, 5); ++i) tris = Subdivide(tris);
    MeshData m;
    m.positions.reserve(tris.size() * 3);
    for (const Tri& t : tris) {
        AddTriangle(m, t[0].Normalized() * 0.5f, t[1].Normalized() * 0.5f, t[2].Normalized() * 0.5f);
    }
    return m;
}

MeshData Primitives::Cylinder(int sides) {
    // Fewer than three sides would enclose no volume. With 12 sides the band gives 24 triangles
    // and each cap 12, 48 in all.
    sides = std::max(sides, 3);
    MeshData m;
    AddRingBand(m, sides, 0.5f, -0.5f, 0.5f, 0.5f);
    AddCap(m, sides, 0.5f, 0.5f, true);
    AddCap(m, sides, 0.5f, -0.5f, false);
    return m;
}

MeshData Primitives::Cone(int sides) {
    sides = std::max(sides, 3);
    MeshData m;
    // The top radius of 0 turns the band into one triangle per side meeting at the tip, so only
    // the base needs a cap.
    AddRingBand(m, sides, 0.5f, -0.5f, 0.0f, 0.5f);
    AddCap(m, sides, 0.5f, -0.5f, false);
    return m;
}

MeshData Primitives::Capsule(int sides, int hemisphereRings) {
    sides = std::max(sides, 3);
    hemisphereRings = std::max(hemisphereRings, 1);
    constexpr float kRadius = 0.5f, kHalfBody = 0.5f;
    MeshData m;
    AddRingBand(m, sides, kRadius, -kHalfBody, kRadius, kHalfBody);
    for (int i = 0; i < hemisphereRings; ++i) {
        // Rings are spaced by equal angles over a quarter turn: with 2 rings the first goes from
        // radius 0.5 at height 0 to about 0.354 at height 0.354. The domes add 0.5 at each end of
        // the body, for a total height of 2.
        const float a0 = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(hemisphereRings);
        const float a1 = 0.5f * kPi * static_cast<float>(i + 1) / static_cast<float>(hemisphereRings);
        const float r0 = kRadius * std::cos(a0),
                    r1 = i + 1 == hemisphereRings ? 0.0f : kRadius * std::cos(a1);
        const float y0 = kRadius * std::sin(a0), y1 = kRadius * std::sin(a1);
        AddRingBand(m, sides, r0, kHalfBody + y0, r1, kHalfBody + y1);    // top dome
        // Mirrored below the body, so the smaller ring is now the lower one and is passed first to
        // keep the faces outward.
        AddRingBand(m, sides, r1, -kHalfBody - y1, r0, -kHalfBody - y0);  // bottom dome
    }
    return m;
}

MeshData Primitives::Plane() {
    MeshData m;
    // This order makes the normal +y; there are no triangles facing down.
    AddQuad(m, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f});
    return m;
}

MeshData Primitives::Quad() {
    MeshData m;
    // Same corner order as the cube's -z face, so the normal is -z.
    AddQuad(m, {-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f});
    return m;
}

}  // namespace sleigh
