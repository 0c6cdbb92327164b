#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sleigh {

class Player;
class TypeBuilder;

/// Holds the lasting player object, which takes the place of the player object a level brings along.
class PlayerController : public Behaviour {
public:
    static Ref<PlayerController> instance;  ///< set in Created, never cleared
    Ref<Player> currentPlayer;              ///< the lasting player; set in the scene, never reassigned

    void Created() override;
    /// Moves currentPlayer to the first active other player, resets and activates it, and removes the
    /// other player with its herd.
    void FindPlayerAndChangeIt();

    static void Describe(TypeBuilder& t);
};

}  // namespace sleigh
