/*
 * Filters entering colliders by tag, then passes the win to the Player on the same object; nothing
 * is remembered, so a second entry calls Victory() again.
 */
#include "player/VictoryTrigger.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Errors.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace sleigh {

void VictoryTrigger::TriggerEntered(Collider& other) {
    if (!other.Owner().CompareTag("Player")) return;
    Player* player = other.Owner().GetComponent<Player>();
    // The tag promises the component, so a tagged object without one raises an error naming its
    // path instead of being skipped.
    if (!player) throw NullReference(other.Owner().Path() + " carries no Player");
    player->Victory();
}

void VictoryTrigger::Describe(TypeBuilder&) {}

}  // namespace sleigh
