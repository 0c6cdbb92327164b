#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace sleigh {

// The body itself is made at the next physics step, so fields set right after AddComponent still count.
void Collider::Enabled() {
    if (!_system) Engine::Current().Physics().Register(*this);
}

void Collider::Destroyed() {
    if (_system) _system->Unregister(*this);
}

Collider::~Collider() {
    if (_system) _system->Unregister(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Collider::Rebuild() {
    _bodyFailed = false;
    if (!_system) return;
    _system->RebuildBody(*this);
}

}  // namespace sleigh
