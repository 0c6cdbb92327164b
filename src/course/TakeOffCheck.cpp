/*
 * Warns a player who enters the volume too slowly, counting each warning and playing its sound.
 */
#include "course/TakeOffCheck.h"

#include "platform/audio/AudioService.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace sleigh {

void TakeOffCheck::TriggerEntered(Collider& other) {
    if (!other.Owner().CompareTag("Player")) return;
    const Rigidbody* body = other.AttachedRigidbody();
    // Speed is the length of the whole velocity, vertical part included. Exactly clearSpeed passes
    // silently, as does a collider without a body.
    if (!body || body->Velocity().Length() >= clearSpeed) return;
    ++warnings;
    Engine::Current().Audio().Play(tooSlowSound);
}

void TakeOffCheck::Describe(TypeBuilder& t) {
    t.Field("clearSpeed", &TakeOffCheck::clearSpeed)
        .Field("tooSlowSound", &TakeOffCheck::tooSlowSound)
        .Field("warnings", &TakeOffCheck::warnings);
}

}  // namespace sleigh
