#pragma once
#include <cstdint>

#include "core/Manager.h"
#include "platform/core/Sequence.h"

namespace sleigh {

class TypeBuilder;

/// The life state of the player object (alive, won, dead), driven by the screens and the course volumes.
/// Registered as Player::Instance() by the base Created hook.
class Player : public Manager<Player> {
public:
    enum class PlayerState : int32_t { ALIVE = 0, VICTORY = 1, DEAD = 2 };

    PlayerState playerState = PlayerState::ALIVE;

    /// Registers OnReset with the menu's show and StartGame with the in-game screen's show.
    void FirstFrame() override;
    /// Unregisters the same two callbacks.
    void Destroyed() override;

    void Fail();
    void Victory();
    /// ALIVE; a sequence without pauses (its errors are logged, never passed to the caller).
    RealTimeSequence OnReset();
    /// DEAD, then the game's fail transition.
    RealTimeSequence Die();

    static void Describe(TypeBuilder& t);

private:
    void StartGame();
    void ResetOnShow();
};

}  // namespace sleigh
