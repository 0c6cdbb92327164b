/*
 * Keeps the player's life state in step with the screens. FirstFrame subscribes to the show events
 * of the menu and in-game screens, both of which bring the state back to ALIVE, and Destroyed
 * undoes this. Fail and Victory only set the state, while Die also fails the game through the game
 * manager.
 */
#include "player/Player.h"

#include "core/GameManager.h"
#include "platform/content/TypeBuilder.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"

namespace sleigh {

template <>
struct EnumNames<Player::PlayerState> {
    // Listed in the order of the enum's values, so DEAD, value 2, is entry 2.
    static constexpr const char* kNames[] = {"ALIVE", "VICTORY", "DEAD"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};

void Player::FirstFrame() {
    if (MenuScreen::instance.Alive())
        MenuScreen::instance->onShow.Register(this, &Player::ResetOnShow, "OnReset");
    if (InGameScreen::instance.Alive())
        InGameScreen::instance->onShow.Register(this, &Player::StartGame, "StartGame");
}

void Player::Destroyed() {
    if (MenuScreen::instance.Alive()) MenuScreen::instance->onShow.Unregister(this, &Player::ResetOnShow);
    if (InGameScreen::instance.Alive()) InGameScreen::instance->onShow.Unregister(this, &Player::StartGame);
}

void Player::StartGame() { playerState = PlayerState::ALIVE; }
void Player::ResetOnShow() { OnReset(); }
void Player::Fail() { playerState = PlayerState::DEAD; }
void Player::Victory() { playerState = PlayerState::VICTORY; }

RealTimeSequence Player::OnReset() {
    playerState = PlayerState::ALIVE;
    co_return;
}

RealTimeSequence Player::Die() {
    playerState = PlayerState::DEAD;
    // The state is set first, so whatever the fail transition runs already finds the player DEAD.
    GameManager::Instance().Fail();
    co_return;
}

void Player::Describe(TypeBuilder& t) {
    t.Field("playerState", &Player::playerState)
        .Operation("Fail", &Player::Fail)
        .Operation("Victory", &Player::Victory)
        .Operation("OnReset", &Player::OnReset)
        .Operation("Die", &Player::Die);
}

}  // namespace sleigh
