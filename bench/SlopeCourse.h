#pragma once
// The benchmark course shared by the physics programs: a long wavy strip of 20,000 triangles descending
// toward +z, with 50 gate triggers spread along it. Include after AllocationCounter.h.
#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/render/MeshData.h"

namespace sleigh::bench {

constexpr int kColumns = 10;  // 1 m wide quads
constexpr int kRows = 1000;   // 0.5 m long quads: 2 x 10 x 1000 = 20,000 triangles
constexpr float kRowLength = 0.5f;
constexpr float kCourseLength = kRows * kRowLength;
constexpr int kGates = 50;
constexpr float kSlopeDrop = 0.15f;  // metres down per metre forward

inline float CourseHeight(float x, float z) {
    return -z * kSlopeDrop + 0.6f * std::sin(z * 0.15f) + 0.08f * std::sin(x * 0.7f + z * 0.05f);
}

/// Engine: counter-clockwise from above in the engine's left-handed frame (for a MeshCollider).
/// Bullet: the same faces in Bullet's right-handed frame (for the world directly).
enum class Winding { Engine, Bullet };

inline MeshData WavyStrip(Winding winding) {
    MeshData mesh;
    for (int r = 0; r <= kRows; ++r) {
        for (int c = 0; c <= kColumns; ++c) {
            const float x = float(c) - kColumns * 0.5f;
            const float z = float(r) * kRowLength;
            mesh.positions.push_back({x, CourseHeight(x, z), z});
            mesh.normals.push_back(Vec3::Up());
        }
    }
    const auto at = [](int c, int r) { return uint32_t(r * (kColumns + 1) + c); };
    const bool engine = winding == Winding::Engine;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const uint32_t a = at(c, r), b = at(c + 1, r), d = at(c, r + 1), e = at(c + 1, r + 1);
            if (engine) {
                mesh.indices.insert(mesh.indices.end(), {a, b, d, b, e, d});
            } else {
                mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, e});
            }
        }
    }
    return mesh;
}

// Bullet's own allocator counts on the shared counter too.
inline void* CountedBulletAlloc(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

inline const bool kBulletCounted = [] {
    btAlignedAllocSetCustom(&CountedBulletAlloc, &std::free);
    return true;
}();

}  // namespace sleigh::bench
