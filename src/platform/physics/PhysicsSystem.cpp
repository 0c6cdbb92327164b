/*
 * Keeps a table of slots, one per registered collider, and drives the physics world from it at
 * each fixed step: node poses and activity go in, the world steps, dynamic poses come back, and
 * contacts reach the behaviours. Bodies and lists name a collider by a handle of slot index and
 * generation instead of a pointer, so a handle that outlives its collider resolves to nothing.
 * Each collider remembers the version of its node's pose last exchanged with the simulation; any
 * other version means the node was moved from outside, so code here that writes a node must record
 * the new version.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace sleigh {

namespace {

constexpr size_t kReservedSlots = 256;

BodyType TypeFor(const Rigidbody* rigidbody) {
    if (!rigidbody) return BodyType::Static;
    return rigidbody->isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine) : _engine(engine) {
    _slots.reserve(kReservedSlots);
    _freeSlots.reserve(kReservedSlots);
    _interpolated.reserve(kReservedSlots);
    _moving.reserve(kReservedSlots);
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders normally go first (scenes are torn down before systems); any left must not reach back.
    for (Slot& slot : _slots) {
        if (!slot.collider) continue;
        slot.collider->_system = nullptr;
        slot.collider->_body = kNoBody;
    }
}

// The generation fills the upper 32 bits and the index the lower ones: slot 3 in generation 2
// gives 0x200000003.
uint64_t PhysicsSystem::UserOf(uint32_t slot, uint32_t generation) {
    return (uint64_t(generation) << 32) | slot;
}

// Null for a slot that was freed or taken over: once Unregister has raised the generation from 2
// to 3, a handle made with 2 no longer matches, even if a new collider sits there.
Collider* PhysicsSystem::Resolve(uint64_t user) const {
    const auto index = uint32_t(user & 0xffffffffu);
    const auto generation = uint32_t(user >> 32);
    if (index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[index];
    return slot.generation == generation ? slot.collider : nullptr;
}

// --- registration ---------------------------------------------------------------------------

void PhysicsSystem::Register(Collider& collider) {
    // A second registration would give the collider two slots, of which Unregister could free only
    // one.
    if (collider._system) return;
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = uint32_t(_slots.size());
        _slots.push_back({});
    }
    // A reused slot keeps its raised generation. Its old pose history also stays until CreateBody
    // resets it.
    _slots[index].collider = &collider;
    collider._system = this;
    collider._slot = index;
    ++_colliderCount;
    // Makes the next WriteBack look for the moving bodies again.
    ++_slotVersion;
}

void PhysicsSystem::Unregister(Collider& collider) {
    if (collider._system != this) return;
    DropBody(collider);
    Slot& slot = _slots[collider._slot];
    slot.collider = nullptr;
    ++slot.generation;  // events still naming the old handle resolve to nothing
    _freeSlots.push_back(collider._slot);
    collider._system = nullptr;
    --_colliderCount;
    ++_slotVersion;
}

// Harmless without a body, so callers need not check. Clearing the id is what lets EnsureBody make
// a new one.
void PhysicsSystem::DropBody(Collider& collider) {
    if (collider._body == kNoBody) return;
    _world.Remove(collider._body);
    collider._body = kNoBody;
}

// --- bodies ---------------------------------------------------------------------------------

void PhysicsSystem::EnsureBody(Collider& collider) {
    // SyncOne comes here at each step for an active collider without a body, so `_bodyFailed`
    // keeps a broken shape from being tried again every time.
    if (collider._system != this || collider._body != kNoBody || collider._bodyFailed) return;
    if (!collider.IsActiveAndEnabled()) return;
    const bool made = _engine.Guard(collider, "CreateBody", [&] { CreateBody(collider); });
    if (!made) collider._bodyFailed = true;
    // Cleared after a failure too, since FillShape may have filled the buffer before a later part
    // of CreateBody threw.
    _meshScratch.positions.clear();
    _meshScratch.indices.clear();
}

void PhysicsSystem::RebuildBody(Collider& collider) {
    // A node showing a blended pose goes back to the simulated one first: the new body starts from there.
    const bool dynamic = collider._body != kNoBody && _world.Type(collider._body) == BodyType::Dynamic;
    if (dynamic && Interpolates(collider)) ShowSimulatedPose(collider);
    DropBody(collider);
    // An inactive collider is left without a body here; SyncOne makes it once the collider is
    // active again.
    EnsureBody(collider);
}

BodyDesc PhysicsSystem::DescribeBody(Collider& collider) {
    BodyDesc desc;
    // May throw, for example when a mesh name is not found. The error leaves CreateBody before
    // `_body` is set, so the collider simply stays without a body.
    collider.FillShape(desc.shape, _meshScratch);
    const SceneNode& node = collider.Node();
    desc.shape.scale = node.LossyScale();
    desc.shape.center = collider.center;
    desc.position = node.Position();
    desc.rotation = node.Rotation();
    desc.trigger = collider.isTrigger;
    desc.friction = collider.friction;
    desc.restitution = collider.bounciness;
    const Rigidbody* rigidbody = collider.AttachedRigidbody();
    desc.type = TypeFor(rigidbody);
    if (rigidbody) {
        desc.mass = rigidbody->mass;
        desc.freezeRotation = rigidbody->freezeRotation;
        // The world refuses damping outside 0..1, so a drag of 5 becomes 1 instead of making the
        // whole body fail.
        desc.linearDamping = Clamp01(rigidbody->drag);
        desc.continuous = rigidbody->continuous;
    }
    desc.user = UserOf(collider._slot, _slots[collider._slot].generation);
    return desc;
}

void PhysicsSystem::CreateBody(Collider& collider) {
    collider._body = _world.Add(DescribeBody(collider));
    // The body was just made from this pose, so it counts as seen and SyncOne does not push it a
    // second time.
    collider._seenPose = collider.Node().PoseVersion();
    // Restarts the history, so that blending does not sweep in from where an earlier body or an
    // earlier user of the slot was.
    _slots[collider._slot].pose.Reset(collider.Node().Position(), collider.Node().Rotation());
    Rigidbody* rigidbody = collider.AttachedRigidbody();
    // ApplyPending uses the values up. Without this test another collider of the same rigidbody,
    // created first, would take the velocity and force meant for the chosen one.
    if (rigidbody && rigidbody->BodyCollider() == &collider) ApplyPending(collider, *rigidbody);
}

void PhysicsSystem::ApplyPending(Collider& collider, Rigidbody& rigidbody) {
    // The flag tells a requested velocity of zero from no request. The force needs no flag, as
    // adding zero changes nothing.
    if (rigidbody._hasPendingVelocity) _world.SetVelocity(collider._body, rigidbody._pendingVelocity);
    if (rigidbody._pendingForce != Vec3::Zero()) _world.AddForce(collider._body, rigidbody._pendingForce);
    rigidbody._hasPendingVelocity = false;
    rigidbody._pendingVelocity = Vec3::Zero();
    rigidbody._pendingForce = Vec3::Zero();
}

void PhysicsSystem::ApplyKinematic(SceneObject& object, bool kinematic) {
    for (const auto& behaviour : object.Behaviours()) {
        auto* collider = ComponentType::As<Collider>(behaviour.get());
        if (!collider || collider->_system != this || collider->_body == kNoBody) continue;
        // Start the switch from where the node is now, not from where the last step left the body; a node
        // showing a blended pose is first put back where the simulation has it.
        if (Interpolates(*collider)) ShowSimulatedPose(*collider);
        // Must come before SetType, which takes the body's current pose as the start of its
        // motion: a body turned kinematic then does not push with the jump to the node's place.
        PushNodePose(*collider);
        _world.SetType(collider->_body, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }
}

// Each collider has a body of its own, and each of these gets the full mass. For a kinematic body
// the world only stores the value and uses it when the body becomes dynamic.
void PhysicsSystem::ApplyMass(SceneObject& object, float kilograms) {
    for (const auto& behaviour : object.Behaviours()) {
        auto* collider = ComponentType::As<Collider>(behaviour.get());
        if (collider && collider->_system == this && collider->_body != kNoBody)
            _world.SetMass(collider->_body, kilograms);
    }
}

// --- the step -------------------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
    // The order matters. Write-back precedes dispatch so that hooks find the nodes at the poses
    // just stepped; whatever pose a hook then sets reaches the body in the next step's sync.
    SyncToWorld();
    _world.Step(dt);
    WriteBack();
    Dispatch();
}

void PhysicsSystem::SyncToWorld() {
    // Creating a body never adds a slot, so the table cannot move under the loop.
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (Collider* collider = _slots[i].collider) SyncOne(*collider);
    }
}

void PhysicsSystem::SyncOne(Collider& collider) {
    const bool wanted = collider.IsActiveAndEnabled();
    if (collider._body == kNoBody) {
        if (wanted) EnsureBody(collider);
        return;
    }
    const bool enabled = _world.Enabled(collider._body);
    // A switched-off collider keeps its body, taken out of the simulation. Moves of its node are
    // not passed on meanwhile, but the pose version still differs when it returns.
    if (!wanted) {
        if (enabled) _world.SetEnabled(collider._body, false);
        return;
    }
    // Pose first, then enabling: a body whose node moved while it was off reappears at the new
    // place and not where it was switched off.
    if (collider.Node().PoseVersion() != collider._seenPose) PushNodePose(collider);
    if (!enabled) _world.SetEnabled(collider._body, true);
}

// Brings body, seen version and pose history to the node's pose together. Resetting the history is
// what makes the move a teleport instead of something to blend across.
void PhysicsSystem::PushNodePose(Collider& collider) {
    const SceneNode& node = collider.Node();
    _world.SetPose(collider._body, node.Position(), node.Rotation());
    collider._seenPose = node.PoseVersion();
    _slots[collider._slot].pose.Reset(node.Position(), node.Rotation());
}

void PhysicsSystem::FindMoving() {
    _moving.clear();
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        const Collider* collider = _slots[i].collider;
        if (!collider || collider->_body == kNoBody) continue;
        if (_world.Type(collider->_body) == BodyType::Dynamic && _world.Enabled(collider->_body))
            _moving.push_back(i);
    }
    // Both counters are kept with the list: it holds as long as neither the bodies' types and
    // activity nor the slots have changed.
    _movingWorldVersion = _world.StateVersion();
    _movingSlotVersion = _slotVersion;
}

void PhysicsSystem::WriteBack() {
    _interpolated.clear();
    // The remembered versions start at the largest value while `_slotVersion` starts at 0, so the
    // first step searches. After that, steps in which nothing changed skip the walk over all
    // slots.
    if (_world.StateVersion() != _movingWorldVersion || _slotVersion != _movingSlotVersion) FindMoving();
    for (const uint32_t i : _moving) {
        Slot& slot = _slots[i];
        Collider* collider = slot.collider;
        if (!collider || collider->_body == kNoBody) continue;
        const BodyId body = collider->_body;
        if (_world.Type(body) != BodyType::Dynamic || !_world.Enabled(body)) continue;
        const Vec3 position = _world.Position(body);
        const Quat rotation = _world.Rotation(body);
        SceneNode& node = collider->Node();
        node.SetPositionAndRotation(position, rotation);
        // Marks the write as the system's own. Otherwise SyncOne would take it for a move by the
        // game, push it back into the body and reset the history at every step.
        collider->_seenPose = node.PoseVersion();
        slot.pose.Advance(position, rotation);
        // Stored as a handle because the hooks dispatched after this may destroy the collider
        // before the pose is shown.
        if (Interpolates(*collider)) _interpolated.push_back(UserOf(i, slot.generation));
    }
}

bool PhysicsSystem::Interpolates(const Collider& collider) {
    const Rigidbody* rigidbody = collider.AttachedRigidbody();
    return rigidbody && rigidbody->interpolate;
}

// --- display between steps ------------------------------------------------------------------

Collider* PhysicsSystem::ShowingSimulation(uint64_t user) const {
    Collider* collider = Resolve(user);
    if (!collider || collider->_body == kNoBody) return nullptr;
    if (_world.Type(collider->_body) != BodyType::Dynamic) return nullptr;
    // A different version means that the node was moved since, and showing a simulated or blended
    // pose would overwrite that move.
    return collider->Node().PoseVersion() == collider->_seenPose ? collider : nullptr;
}

void PhysicsSystem::ShowSimulatedPose(Collider& collider) {
    SceneNode& node = collider.Node();
    if (node.PoseVersion() != collider._seenPose) return;  // the game moved it: that pose wins
    const PoseHistory& pose = _slots[collider._slot].pose;
    node.SetPositionAndRotation(pose.position, pose.rotation);
    collider._seenPose = node.PoseVersion();
}

void PhysicsSystem::ShowSimulatedPoses() {
    for (const uint64_t user : _interpolated) {
        if (Collider* collider = ShowingSimulation(user)) ShowSimulatedPose(*collider);
    }
}

// With x at 2 after the previous step and 4 after the last one, an alpha of 0.25 shows 2.5. The
// display therefore trails the simulation by up to one step.
void PhysicsSystem::ShowInterpolatedPoses(float alpha) {
    for (const uint64_t user : _interpolated) {
        Collider* collider = ShowingSimulation(user);
        if (!collider) continue;
        const PoseHistory& pose = _slots[collider->_slot].pose;
        SceneNode& node = collider->Node();
        node.SetPositionAndRotation(pose.BlendedPosition(alpha), pose.BlendedRotation(alpha));
        // Recorded so that SyncOne does not push the blended pose into the body, and so that
        // ShowSimulatedPoses still recognises the node as its own and can undo the blend.
        collider->_seenPose = node.PoseVersion();
    }
}

void PhysicsSystem::Dispatch() {
    // A hook may destroy or disable anything; every event resolves its colliders afresh.
    const std::vector<ContactEvent>& events = _world.Events();
    // The list belongs to the world, and Step clears and refills it, so a hook must not step the
    // world while this loop runs.
    for (const ContactEvent& event : events) {
        Collider* self = Resolve(event.selfUser);
        Collider* other = Resolve(event.otherUser);
        if (!self || !other) continue;
        if (event.kind == ContactEventKind::TriggerEntered) {
            // A hook earlier in this dispatch may have switched either side off.
            if (self->IsActiveAndEnabled() && other->IsActiveAndEnabled()) DispatchTrigger(*self, *other);
        } else {
            // No activity test on the two colliders here: an end must still be reported when the
            // other one has been switched off. DispatchCollision tests each receiving behaviour by
            // itself.
            DispatchCollision(event, *self, *other);
        }
    }
}

void PhysicsSystem::DispatchCollision(const ContactEvent& event, Collider& self, Collider& other) {
    Collision collision;
    collision.collider = &other;
    collision.object = &other.Owner();
    collision.pointCount = event.pointCount;
    for (int i = 0; i < event.pointCount; ++i) collision.points[size_t(i)] = event.points[i];
    const bool began = event.kind == ContactEventKind::CollisionBegan;
    const ObjectIdentity selfId = self.Owner().Identity();
    // Taken from the collider and not from its object, because the hooks are handed the collider,
    // which can go while its object lives on.
    const ObjectIdentity otherId = other.Identity();
    SceneObject& object = self.Owner();
    for (size_t i = 0; i < object.Behaviours().size(); ++i) {
        if (!selfId.Alive() || !otherId.Alive()) return;
        Behaviour& behaviour = *object.Behaviours()[i];
        // Asked at each behaviour's turn, since the hook of an earlier one may have switched it
        // off.
        if (!behaviour.IsActiveAndEnabled()) continue;
        if (began) {
            _engine.Guard(behaviour, "CollisionBegan", [&] { behaviour.CollisionBegan(collision); });
        } else {
            _engine.Guard(behaviour, "CollisionEnded", [&] { behaviour.CollisionEnded(collision); });
        }
    }
}

// Tells only the behaviours on the trigger's object; what they receive is the collider that came
// in.
void PhysicsSystem::DispatchTrigger(Collider& trigger, Collider& entering) {
    const ObjectIdentity triggerId = trigger.Owner().Identity();
    const ObjectIdentity enteringId = entering.Identity();
    SceneObject& object = trigger.Owner();
    for (size_t i = 0; i < object.Behaviours().size(); ++i) {
        if (!triggerId.Alive() || !enteringId.Alive()) return;
        Behaviour& behaviour = *object.Behaviours()[i];
        if (!behaviour.IsActiveAndEnabled()) continue;
        _engine.Guard(behaviour, "TriggerEntered", [&] { behaviour.TriggerEntered(entering); });
    }
}

}  // namespace sleigh
