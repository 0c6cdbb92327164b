#pragma once
#include "platform/math/Vec3.h"
#include "platform/render/MeshData.h"

namespace sleigh {

enum class ShapeKind { Sphere, Box, Capsule, Mesh };

/// The collision shape of a body, in the body's local space. Scale is baked into the shape at creation.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0.5f;                 ///< metres; sphere and capsule
    float height = 2.0f;                 ///< metres; capsule: total height along local y, caps included
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  ///< metres; box
    Vec3 center{};                       ///< metres; offset of the shape from the body origin (unscaled)
    Vec3 scale{1.0f, 1.0f, 1.0f};        ///< lossy world scale of the owning node; no component may be 0
    const MeshData* mesh = nullptr;      ///< Mesh: triangles, copied at creation (need not outlive it)
};

}  // namespace sleigh
