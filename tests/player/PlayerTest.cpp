/*
 * Checks how a Player changes state through its own calls, through the onShow events of two
 * screens and through trigger volumes. Each test creates just the objects it needs, and what
 * exists decides how far a call reaches: with a PlaytimeController, Die also fails the level, and
 * with the screens present the player registers for their events. The volume tests call
 * TriggerEntered directly and read the outcome from the player, the game state, the level number,
 * the haptics and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameRig.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/PlaytimeController.h"
#include "platform/physics/SphereCollider.h"
#include "player/FailTrigger.h"
#include "player/FinishTrigger.h"
#include "player/Player.h"
#include "player/VictoryTrigger.h"
#include "ui/InGameScreen.h"
#include "ui/MenuScreen.h"

namespace sleigh {
namespace {

using State = Player::PlayerState;

class PlayerTest : public testing::GameTest {
protected:
    /// An object with a collider, a tag and (optionally) a Player.
    Collider& Body(const std::string& tag, bool withPlayer) {
        SceneObject& object = engine.CreateObject("Body");
        object.tag = tag;
        // Left out on request, so that a collider can carry the right tag and still lack the
        // component a volume looks for.
        if (withPlayer) object.AddComponent<Player>();
        return object.AddComponent<SphereCollider>();
    }
    template <class Volume>
    void Enter(Collider& other) {
        Volume& volume = engine.CreateObject("Volume").AddComponent<Volume>();
        // Guard turns a null reference thrown in the hook into a logged error, which the tests can
        // count; a bare call would let the exception escape into the test.
        engine.Guard(volume, "TriggerEntered", [&] { volume.TriggerEntered(other); });
    }
};

TEST_F(PlayerTest, TransitionsNeverLookAtTheCurrentState) {
    Player& player = engine.CreateObject("Player").AddComponent<Player>();
    EXPECT_EQ(player.playerState, State::ALIVE);
    // Runs all nine pairs of start state and call. The start state is set again before each call,
    // since the one before has changed it; even VICTORY to DEAD goes through.
    for (const State start : {State::ALIVE, State::VICTORY, State::DEAD}) {
        player.playerState = start;
        player.Fail();
        EXPECT_EQ(player.playerState, State::DEAD);
        player.playerState = start;
        player.Victory();
        EXPECT_EQ(player.playerState, State::VICTORY);
        player.playerState = start;
        player.OnReset();
        EXPECT_EQ(player.playerState, State::ALIVE);
    }
}

TEST_F(PlayerTest, DieWithoutAPlaytimeControllerOnlySetsDead) {
    Player& player = engine.CreateObject("Player").AddComponent<Player>();
    LogCapture log;
    player.Die();
    EXPECT_EQ(player.playerState, State::DEAD);
    // The game state keeps the value it has when no controller was ever created, and no haptic is
    // played.
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::INGAME);
    EXPECT_EQ(haptics.Count(HapticKind::Failure), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerTest, DieRunsTheFailTransition) {
    engine.CreateObject("Controller").AddComponent<PlaytimeController>();
    Player& player = engine.CreateObject("Player").AddComponent<Player>();
    player.Die();
    EXPECT_EQ(player.playerState, State::DEAD);
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::FAILED);
    EXPECT_EQ(haptics.Count(HapticKind::Failure), 1);
}

TEST_F(PlayerTest, TheScreensResetAndStartThePlayerUntilItIsDestroyed) {
    MenuScreen& menu = engine.CreateObject("Menu").AddComponent<MenuScreen>();
    InGameScreen& inGame = engine.CreateObject("InGame").AddComponent<InGameScreen>();
    Player& player = engine.CreateObject("Player").AddComponent<Player>();
    // The screens exist before the player and a frame has run, so the player is registered by the
    // time the events are called.
    Frames(1);
    player.Fail();
    menu.onShow.Call();
    EXPECT_EQ(player.playerState, State::ALIVE);
    // Failing again before the second event makes sure that ALIVE comes from this event and not
    // from the menu's.
    player.Fail();
    inGame.onShow.Call();
    EXPECT_EQ(player.playerState, State::ALIVE);
    // The menu event may have other listeners, so its count is compared with the earlier one,
    // while the in-game event must end up empty.
    const size_t before = menu.onShow.Count();
    engine.Destroy(player.Owner());
    Frames(1);
    EXPECT_EQ(menu.onShow.Count(), before - 1);
    EXPECT_EQ(inGame.onShow.Count(), 0u);
}

TEST_F(PlayerTest, WithoutScreensThePlayerSkipsRegistering) {
    Player& player = engine.CreateObject("Player").AddComponent<Player>();
    LogCapture log;
    Frames(1);
    // Destroying the player matters as much as starting it: leaving the events must also cope with
    // missing screens, without an error.
    engine.Destroy(player.Owner());
    Frames(1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerTest, VolumesReactToThePlayerTagOnly) {
    engine.CreateObject("Controller").AddComponent<PlaytimeController>();
    for (const char* tag : {"Player", "Untagged", ""}) {
        const bool tagged = std::string(tag) == "Player";
        Collider& failing = Body(tag, true);
        Enter<FailTrigger>(failing);
        EXPECT_EQ(failing.GetComponent<Player>()->playerState, tagged ? State::DEAD : State::ALIVE) << tag;

        Collider& dead = Body(tag, true);
        // Starting from DEAD makes both outcomes visible: a tagged player is moved to VICTORY, and
        // an untagged one keeps DEAD, not the ALIVE it was created with.
        dead.GetComponent<Player>()->playerState = State::DEAD;
        Enter<VictoryTrigger>(dead);
        EXPECT_EQ(dead.GetComponent<Player>()->playerState, tagged ? State::VICTORY : State::DEAD) << tag;
    }
    // Player::Die with a controller would leave FAILED and one failure haptic, so these checks
    // show that the fail volume changes the player's state without running that transition.
    EXPECT_EQ(GameManager::Instance().currentGameState, GameManager::GameState::MENU)
        << "a fail volume neither fails nor reports the level";
    EXPECT_EQ(haptics.Count(HapticKind::Failure), 0);
}

TEST_F(PlayerTest, TheFinishVolumeWinsTheLevelWithoutTouchingThePlayer) {
    engine.CreateObject("Controller").AddComponent<PlaytimeController>();
    // This body has a Player too, so the tag is the only thing that keeps the level at 0.
    Collider& stranger = Body("Untagged", true);
    Enter<FinishTrigger>(stranger);
    EXPECT_EQ(LevelManager::Instance().Level(), 0);
    Collider& player = Body("Player", true);
    Enter<FinishTrigger>(player);
    EXPECT_EQ(LevelManager::Instance().Level(), 1);
    EXPECT_EQ(haptics.Count(HapticKind::Success), 1);
    // The win is recorded by the level number and the haptic; the player's own state does not
    // become VICTORY.
    EXPECT_EQ(player.GetComponent<Player>()->playerState, State::ALIVE);
}

TEST_F(PlayerTest, VolumesStopWithALoggedErrorWhenSomethingIsMissing) {
    // One capture serves the whole test, so the counts add up: two errors from the first pair of
    // volumes, then a third from the finish volume.
    LogCapture log;
    Collider& noPlayer = Body("Player", false);
    Enter<FailTrigger>(noPlayer);
    Enter<VictoryTrigger>(noPlayer);
    EXPECT_EQ(log.ErrorCount(), 2) << "a tagged collider without a Player";
    // This body has both tag and Player, which leaves the absent controller as the only cause of
    // the third error.
    Enter<FinishTrigger>(Body("Player", true));
    EXPECT_EQ(log.ErrorCount(), 3) << "a finish volume without a play-time controller";
    EXPECT_TRUE(log.Contains("null reference"));
}

}  // namespace
}  // namespace sleigh
