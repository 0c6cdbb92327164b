/*
 * Replaces the player object found in the level with the lasting one. The lasting player takes
 * over the other's position and rotation, is reset and activated, and then the other's herd and
 * object are destroyed.
 */
#include "player/PlayerController.h"

#include "herd/PlayerSanta.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "player/Player.h"

namespace sleigh {

Ref<PlayerController> PlayerController::instance;

void PlayerController::Created() { instance = this; }

void PlayerController::FindPlayerAndChangeIt() {
    Engine& engine = Engine::Current();
    Player* found = engine.FindFirstActive<Player>();
    if (!found) return;
    Player& current = *currentPlayer;
    // The player found may already be the lasting one; going on would destroy the object that is
    // meant to stay.
    if (&found->Owner() == &current.Owner()) return;
    current.Node().SetPosition(found->Node().Position());
    current.Node().SetRotation(found->Node().Rotation());
    current.OnReset();
    current.Owner().SetActive(true);
    PlayerSanta* herd = found->GetComponent<PlayerSanta>();
    if (!herd) throw NullReference(found->Owner().Path() + " carries no PlayerSanta");
    herd->DestroyAll();
    engine.Destroy(found->Owner());
}

void PlayerController::Describe(TypeBuilder& t) {
    t.Field("currentPlayer", &PlayerController::currentPlayer)
        .Operation("FindPlayerAndChangeIt", &PlayerController::FindPlayerAndChangeIt);
}

}  // namespace sleigh
