/*
 * Carries the game phase and relays Fail and Victory to the play-time controller found at
 * creation. The controller makes the transition and writes the phase back through Instance();
 * Victory then reads it to decide whether the player is marked too.
 */
#include "core/GameManager.h"

#include "core/PlaytimeController.h"
#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {

template <>
struct EnumNames<GameManager::GameState> {
    // Listed in the order of GameState's values 0 to 3; a new phase needs its name here and a
    // higher count.
    static constexpr const char* kNames[] = {"MENU", "INGAME", "FAILED", "VICTORY"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 4;
};

void GameManager::Created() {
    _playtimeController = Engine::Current().FindFirstActive<PlaytimeController>();
    if (!_playtimeController) currentGameState = GameState::INGAME;
}

void GameManager::Fail() {
    if (PlaytimeController* controller = _playtimeController.Get()) controller->Fail();
}

void GameManager::Victory() {
    PlaytimeController* controller = _playtimeController.Get();
    if (!controller) {
        Log::Error(LogName() +
                   ".Victory: no play-time controller was found at its creation; the win is not recorded");
        return;
    }
    // Has to run before the test below, because this call is what sets the phase to VICTORY.
    controller->Victory();
    // The controller refuses the win of a lost level; the player then keeps its state.
    if (Instance().currentGameState == GameState::VICTORY) MarkPlayerVictorious();
}

void GameManager::MarkPlayerVictorious() {
    // Needs a live PlayerController instance that has a current player.
    Player& player = *PlayerController::instance->currentPlayer;
    if (player.playerState != Player::PlayerState::VICTORY) player.playerState = Player::PlayerState::VICTORY;
}

void GameManager::Describe(TypeBuilder& t) {
    t.Field("currentGameState", &GameManager::currentGameState)
        .Operation("Fail", &GameManager::Fail)
        .Operation("Victory", &GameManager::Victory);
}

}  // namespace sleigh
