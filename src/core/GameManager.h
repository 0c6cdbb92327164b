#pragma once
#include <cstdint>

#include "core/Manager.h"
#include "platform/core/Ref.h"

namespace sleigh {

class PlaytimeController;
class TypeBuilder;

/// Holds the current game phase and forwards a failed or won level to the play-time controller, which
/// stores a win; its Victory is the finish steps' way to win and also marks the player VICTORY.
class GameManager : public Manager<GameManager> {
public:
    enum class GameState : int32_t { MENU = 0, INGAME = 1, FAILED = 2, VICTORY = 3 };

    GameState currentGameState = GameState::MENU;  ///< the current phase; nothing is gated on it

    /// Finds the play-time controller; without one the game starts INGAME. Replaces the base hook, so
    /// the manager is never registered at creation and Instance() finds it by search.
    void Created() override;
    /// The controller's Fail, when there is a controller.
    void Fail();
    /// The controller's Victory, then, when the level is won, the current player's state VICTORY.
    /// Without a controller nothing changes and an error is logged.
    void Victory();

    bool HasPlaytimeController() const { return _playtimeController.Alive(); }

    static void Describe(TypeBuilder& t);

private:
    void MarkPlayerVictorious();

    Ref<PlaytimeController> _playtimeController;
};

}  // namespace sleigh
