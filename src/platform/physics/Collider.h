#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"
#include "platform/physics/BodyId.h"
#include "platform/physics/ShapeDesc.h"

namespace sleigh {

class PhysicsSystem;
class Rigidbody;
class TypeBuilder;
struct MeshData;

/// The shape of an object for physics. Without a Rigidbody on its object it is static (it follows its
/// node if moved). A trigger has no contact response and reports TriggerEntered to its own behaviours.
/// A disabled collider (SetEnabled(false)) neither triggers nor touches.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vec3 center;  ///< local offset of the shape
    float friction = 0.0f;
    float bounciness = 0.0f;

    void Enabled() override;
    void FirstFrame() override {}
    void Destroyed() override;
    ~Collider() override;

    Rigidbody* AttachedRigidbody() const;
    BodyId Body() const { return _body; }
    /// Re-creates the physics body (after a shape change).
    void Rebuild();

protected:
    friend class PhysicsSystem;
    /// The shape in the collider's own terms (scale and body type are filled in by the system). A mesh
    /// shape may point into `scratch`, which stays alive until the body is made.
    virtual void FillShape(ShapeDesc& shape, MeshData& scratch) const = 0;

    BodyId _body = 0;
    PhysicsSystem* _system = nullptr;  ///< set while registered; the system outlives its colliders
    uint32_t _slot = 0;
    uint64_t _seenPose = 0;    ///< the node's PoseVersion the body last agreed with
    bool _bodyFailed = false;  ///< the shape could not be made; not retried until Rebuild
};

}  // namespace sleigh
