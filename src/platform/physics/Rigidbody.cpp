/*
 * Passes velocity, force and contact calls on to the physics body held by the object's collider,
 * as the rigidbody keeps no body id itself. Until that body exists, velocity and force collect in
 * pending members and contact queries return 0. Mass and kinematic changes go through the physics
 * system instead, keyed by the owning object.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace sleigh {

// Colliders that made a static body before this rigidbody arrived are rebuilt as simulated ones.
void Rigidbody::Created() {
    for (const auto& behaviour : Owner().Behaviours()) {
        auto* collider = ComponentType::As<Collider>(behaviour.get());
        // A collider still at kNoBody has built nothing yet, so it is skipped.
        if (collider && collider->Body() != kNoBody) collider->Rebuild();
    }
}

Collider* Rigidbody::BodyCollider() const { return GetComponent<Collider>(); }

Vec3 Rigidbody::Velocity() const {
    const Collider* collider = BodyCollider();
    if (!collider || collider->Body() == kNoBody) return _pendingVelocity;
    return Engine::Current().Physics().World().Velocity(collider->Body());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    const Collider* collider = BodyCollider();
    if (!collider || collider->Body() == kNoBody) {
        _pendingVelocity = velocity;
        // The flag tells a velocity set to zero from one never set.
        _hasPendingVelocity = true;
        return;
    }
    Engine::Current().Physics().World().SetVelocity(collider->Body(), velocity);
}

int Rigidbody::Touching(ContactPoint* out, int capacity) const {
    const Collider* collider = BodyCollider();
    if (!collider || collider->Body() == kNoBody) return 0;
    return Engine::Current().Physics().World().Touching(collider->Body(), out, capacity);
}

void Rigidbody::AddForce(Vec3 force) {
    const Collider* collider = BodyCollider();
    if (!collider || collider->Body() == kNoBody) {
        // Forces add up where a velocity replaces: two calls with (0, 5, 0) leave (0, 10, 0)
        // pending.
        _pendingForce = _pendingForce + force;
        return;
    }
    Engine::Current().Physics().World().AddForce(collider->Body(), force);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // PhysicsWorld::SetType puts a switched body at rest, so a repeated value stops here and
    // leaves its motion alone.
    if (isKinematic == kinematic) return;
    isKinematic = kinematic;
    Engine::Current().Physics().ApplyKinematic(Owner(), kinematic);
}

void Rigidbody::SetMass(float kilograms) {
    mass = kilograms;
    Engine::Current().Physics().ApplyMass(Owner(), kilograms);
}

void Rigidbody::Describe(TypeBuilder& t) {
    // Writing the mass or isKinematic field changes the member only; the operations also tell the
    // physics system.
    t.Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("drag", &Rigidbody::drag)
        .Field("continuous", &Rigidbody::continuous)
        .Field("interpolate", &Rigidbody::interpolate)
        .Operation("SetKinematic", &Rigidbody::SetKinematic)
        .Operation("SetMass", &Rigidbody::SetMass);
}

}  // namespace sleigh
