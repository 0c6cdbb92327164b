#pragma once
#include <cstdint>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ShapeDesc.h"

namespace sleigh {

enum class BodyType { Static, Kinematic, Dynamic };

/// Everything needed to create a body. Mesh shapes on a Dynamic body collide as their convex hull.
struct BodyDesc {
    ShapeDesc shape;
    BodyType type = BodyType::Static;
    float mass = 1.0f;            ///< kilograms, > 0; used while the body is Dynamic
    bool trigger = false;         ///< no contact response; reports TriggerEntered instead of collisions
    bool freezeRotation = false;  ///< the simulation never rotates the body; SetPose still does
    float friction = 0.0f;        ///< Bullet friction coefficient, >= 0
    float restitution = 0.0f;     ///< bounciness, 0..1
    float linearDamping = 0.0f;   ///< fraction of linear velocity lost per second, 0..1
    bool continuous = false;      ///< swept collision (CCD) for fast small bodies
    Vec3 position{};              ///< metres, world space
    Quat rotation{};              ///< world space; normalised on use
    uint64_t user = 0;            ///< opaque owner handle, reported back in events
};

}  // namespace sleigh
