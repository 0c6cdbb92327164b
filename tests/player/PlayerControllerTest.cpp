/*
 * Checks how the player controller puts a lasting player in the place of the level's own player.
 * The fixture starts a herd behind the level's player and keeps the lasting one dead and inactive;
 * a test then changes what is active or present, calls Change, and looks at both players. In a
 * full change the lasting player takes over position and rotation, becomes alive and active, and
 * the level's player goes together with its herd.
 */
#include <gtest/gtest.h>

#include <vector>

#include "herd/HerdRig.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

using testing::HerdRig;
using State = Player::PlayerState;

/// A level's started player (the herd rig's head) and the lasting player of the player controller,
/// inactive and dead until it takes the level player's place.
class PlayerControllerTest : public ::testing::Test {
protected:
    PlayerControllerTest() {
        rig.StartHerd();
        level.Node().SetPosition({5.0f, 1.0f, 30.0f});
        level.Node().SetRotation(Quat::Euler(0.0f, 45.0f, 0.0f));
        controller.currentPlayer = lasting;
        lasting.playerState = State::DEAD;
        lasting.Owner().SetActive(false);
    }
    // Guard turns a failure inside the call into a logged error, so the test goes on and can count
    // it. The frame afterwards lets destruction that waits for the end of a frame take place
    // before the checks.
    void Change() {
        rig.engine.Guard(controller, "FindPlayerAndChangeIt", [this] { controller.FindPlayerAndChangeIt(); });
        rig.Frames(1);
    }

    // Must stay first: the members below are initialised from it, in order of declaration.
    HerdRig rig;
    SceneObject& level = *rig.head;
    PlayerController& controller =
        rig.engine.CreateObject("PlayerController").AddComponent<PlayerController>();
    Player& lasting = rig.engine.CreateObject("LastingPlayer").AddComponent<Player>();
};

TEST_F(PlayerControllerTest, TheLastingPlayerTakesTheLevelPlayersPlace) {
    EXPECT_EQ(PlayerController::instance.Get(), &controller);
    // The plain reference must not be used once its object is destroyed, so a Ref is taken
    // beforehand to ask whether it is still alive.
    const Ref<SceneObject> levelPlayer(level);
    const std::vector<Ref<SceneNode>> herd = rig.santa->instantiatedList;
    // Stops the test if the herd is not there, since the loop at the end would pass on an empty
    // list without checking anything.
    ASSERT_EQ(herd.size(), 3u);
    Change();
    EXPECT_EQ(lasting.Node().Position(), (Vec3{5.0f, 1.0f, 30.0f}));
    EXPECT_EQ(lasting.Node().Rotation(), Quat::Euler(0.0f, 45.0f, 0.0f));
    EXPECT_EQ(lasting.playerState, State::ALIVE);
    EXPECT_TRUE(lasting.Owner().ActiveSelf());
    EXPECT_FALSE(levelPlayer.Alive());
    for (const auto& member : herd) EXPECT_FALSE(member.Alive());
}

TEST_F(PlayerControllerTest, NothingChangesWhenTheOnlyActivePlayerIsTheLastingOne) {
    level.SetActive(false);
    lasting.Owner().SetActive(true);
    // A position of its own, so that any move would show.
    lasting.Node().SetPosition({1.0f, 2.0f, 3.0f});
    Change();
    EXPECT_EQ(lasting.Node().Position(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(lasting.playerState, State::DEAD);
    level.SetActive(true);
    EXPECT_EQ(rig.Roster(), 3u);
}

TEST_F(PlayerControllerTest, NoActivePlayerAtAllChangesNothing) {
    level.SetActive(false);
    LogCapture log;
    Change();
    EXPECT_FALSE(lasting.Owner().ActiveSelf());
    // Finding no active player is a normal outcome and logs nothing, unlike the missing pieces in
    // the next test.
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerControllerTest, MissingPiecesStopWithALoggedErrorKeepingTheStepsDone) {
    const Ref<SceneObject> levelPlayer(level);
    controller.currentPlayer.Reset();
    LogCapture log;
    Change();
    EXPECT_EQ(log.ErrorCount(), 1) << "no lasting player";
    EXPECT_TRUE(levelPlayer.Alive());

    controller.currentPlayer = lasting;
    // Takes the herd's head out of the search, so that the bare player is the active one found.
    level.SetActive(false);
    SceneObject& bare = rig.engine.CreateObject("BarePlayer");
    bare.AddComponent<Player>();
    bare.Node().SetPosition({0.0f, 0.0f, 9.0f});
    // Drops the error of the first half, so that the count below is for this change alone.
    log.Clear();
    Change();
    EXPECT_EQ(log.ErrorCount(), 1) << "a level player without a herd";
    EXPECT_EQ(lasting.Node().Position(), (Vec3{0.0f, 0.0f, 9.0f})) << "the steps before it stay done";
    EXPECT_EQ(lasting.playerState, State::ALIVE);
    EXPECT_TRUE(lasting.Owner().ActiveSelf());
    EXPECT_TRUE(bare.ActiveSelf()) << "and the level player is not destroyed";
}

}  // namespace
}  // namespace sleigh
