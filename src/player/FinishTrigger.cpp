/*
 * Turns the entry of a collider tagged "Player" into a victory on the play-time controller; other
 * colliders are ignored.
 */
#include "player/FinishTrigger.h"

#include "core/PlaytimeController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/physics/Collider.h"

namespace sleigh {

void FinishTrigger::TriggerEntered(Collider& other) {
    if (!other.Owner().CompareTag("Player")) return;
    PlaytimeController::instance->Victory();
}

void FinishTrigger::Describe(TypeBuilder&) {}

}  // namespace sleigh
