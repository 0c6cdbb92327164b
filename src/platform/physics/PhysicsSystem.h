#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PoseHistory.h"
#include "platform/render/MeshData.h"

namespace sleigh {

class Collider;
class Engine;
class Rigidbody;
class SceneObject;
struct ContactEvent;

/// Joins the engine's fixed steps to a PhysicsWorld. Colliders register with it when first enabled;
/// each fixed step it
///   1. brings bodies in line with their colliders: creates missing bodies, enables or disables them to
///      match IsActiveAndEnabled, and moves static and kinematic bodies to their node's world pose when
///      it changed; a dynamic body takes a pose the game set on its node since the last step;
///   2. steps the world;
///   3. writes dynamic bodies' poses back to their nodes;
///   4. dispatches the step's contacts to the behaviours of the objects involved.
/// Events about a collider that is gone are dropped. No heap allocation per step once bodies exist.
///
/// Dynamic bodies whose Rigidbody has interpolate show, between steps, a pose blended from the previous
/// step's to the last one's (ShowInterpolatedPoses, after the frame's steps). Before the next steps their
/// nodes go back to the simulated pose (ShowSimulatedPoses), so hooks read it and the world never takes a
/// blended pose for a move by the game. A node the game moves in between is a teleport: left where the game
/// put it, taken by the body at the next step, and not blended from the old place.
class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    void FixedStep(float dt) override;
    /// Before the frame's fixed steps: interpolated bodies' nodes go back to the simulated pose.
    void ShowSimulatedPoses();
    /// After the frame's fixed steps: interpolated bodies' nodes show the pose `alpha` (0..1, the part of
    /// a fixed step run since the last one) of the way from the previous step's pose to the last one's.
    void ShowInterpolatedPoses(float alpha);

    /// Number of colliders registered (for tests and tools).
    int ColliderCount() const { return _colliderCount; }

    // --- used by the physics components ------------------------------------------------------
    void Register(Collider& collider);
    /// Removes the collider's body and forgets the collider; unknown colliders are ignored.
    void Unregister(Collider& collider);
    /// Removes the collider's body; it is made again at the next step if the collider is active.
    void DropBody(Collider& collider);
    /// Creates the collider's body now if it has none and is active and enabled. Failures are logged with
    /// the collider and not retried until its shape changes (Rebuild).
    void EnsureBody(Collider& collider);
    /// Makes the collider's body again (after a shape change), where the simulation had the old one.
    void RebuildBody(Collider& collider);
    /// Switches the bodies of the object's colliders between kinematic and dynamic.
    void ApplyKinematic(SceneObject& object, bool kinematic);
    /// Gives the dynamic bodies of the object's colliders a new mass (kilograms).
    void ApplyMass(SceneObject& object, float kilograms);

private:
    struct Slot {
        Collider* collider = nullptr;
        uint32_t generation = 0;
        PoseHistory pose;  ///< the body's last two simulated poses (the last one for static bodies)
    };

    static uint64_t UserOf(uint32_t slot, uint32_t generation);
    Collider* Resolve(uint64_t user) const;
    BodyDesc DescribeBody(Collider& collider);
    void CreateBody(Collider& collider);
    void ApplyPending(Collider& collider, Rigidbody& rigidbody);
    void SyncToWorld();
    void FindMoving();
    void SyncOne(Collider& collider);
    void PushNodePose(Collider& collider);
    void WriteBack();
    static bool Interpolates(const Collider& collider);
    /// The collider named by `user` when its node still shows what the system last put there for its
    /// dynamic body; null when it is gone, not dynamic, or moved by the game since.
    Collider* ShowingSimulation(uint64_t user) const;
    void ShowSimulatedPose(Collider& collider);
    void Dispatch();
    void DispatchCollision(const ContactEvent& event, Collider& self, Collider& other);
    void DispatchTrigger(Collider& trigger, Collider& entering);

    Engine& _engine;
    PhysicsWorld _world;
    std::vector<Slot> _slots;  // index = slot; a free slot has no collider
    std::vector<uint32_t> _freeSlots;
    /// Slots of the enabled dynamic bodies, which a step moves; found again when the world's bodies or
    /// the slots change.
    std::vector<uint32_t> _moving;
    uint64_t _movingWorldVersion = ~uint64_t{0};
    uint64_t _movingSlotVersion = ~uint64_t{0};
    uint64_t _slotVersion = 0;
    std::vector<uint64_t> _interpolated;  // users of the bodies the last step wrote back with interpolate
    int _colliderCount = 0;
    MeshData _meshScratch;  // triangles handed to the world while a mesh body is made
};

}  // namespace sleigh
