#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vec3.h"
#include "platform/physics/ContactEvent.h"

namespace sleigh {

class Collider;
class TypeBuilder;

/// Makes its object a simulated body: colliders on the object give it its shape. A kinematic body is
/// not moved by physics (it follows its node). While dynamic, the simulation writes the node's pose
/// after each step; with freezeRotation the rotation the game sets is kept. With interpolate the node shows,
/// between steps, the pose blended from the previous step's to the last one's, for motion that looks smooth
/// at any frame rate; the simulation itself is unchanged.
class Rigidbody : public Behaviour {
public:
    float mass = 1.0f;  ///< kilograms
    bool isKinematic = false;
    bool freezeRotation = false;
    float drag = 0.0f;         ///< fraction of velocity lost per second
    bool continuous = false;   ///< swept collision for fast bodies
    bool interpolate = false;  ///< dynamic bodies: show the node blended between the last two steps

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// A continuous force for the next physics step (newtons).
    void AddForce(Vec3 force);
    /// The points where the body touched solid bodies after the last physics step, normals pointing toward
    /// it; at most `capacity` written to `out`, the count returned (0 before the body exists).
    int Touching(ContactPoint* out, int capacity) const;
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic);
    void SetMass(float kilograms);

    static void Describe(TypeBuilder& t);

protected:
    void Created() override;

private:
    friend class PhysicsSystem;
    Collider* BodyCollider() const;

    Vec3 _pendingVelocity{};  ///< set before the body exists; given to it when it is made
    Vec3 _pendingForce{};
    bool _hasPendingVelocity = false;
};

}  // namespace sleigh
