/*
 * Steps a CameraFollow in a small engine scene and compares the camera's position with values
 * worked out by hand. The fixture puts Player and PlayerSanta on one head object and points the
 * camera at it and at a separate marker for the dead state. Height and depth come from the
 * followed node plus the state's offset, x from the offset alone, and while alive the camera also
 * backs off by rows times distance. A frame of 0.2 s brings it there at once, so tests that
 * measure a later move first settle it that way.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "camera/CameraFollow.h"
#include "herd/PlayerSanta.h"
#include "player/Player.h"
#include "player/PlayerController.h"

namespace sleigh {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    testing::ExpectNear(actual, expected, tolerance);
}

class CameraFollowTest : public testing::GameTest {
protected:
    void SetUp() override {
        SceneObject& head = engine.CreateObject("Head");
        player = &head.AddComponent<Player>();
        santa = &head.AddComponent<PlayerSanta>();
        santa->SetEnabled(false);  // only its roster size is read here
        // Both followed nodes stand off x = 0, so a camera that followed sideways would show it: 7
        // + 1 would give 8 where 1 is expected.
        head.Node().SetPosition({7.0f, 10.0f, 100.0f});
        deadMarker = &engine.CreateObject("DeadFollow");
        deadMarker->Node().SetPosition({-4.0f, 2.0f, 50.0f});

        SceneObject& camera = engine.CreateObject("Camera");
        follow = &camera.AddComponent<CameraFollow>();
        follow->target = Ref<SceneNode>(head.Node());
        follow->deadFollow = Ref<SceneNode>(deadMarker->Node());
        follow->santa = santa;
        follow->offset = {1.0f, 5.0f, -10.0f};
        follow->victoryOffset = {2.0f, 3.0f, 8.0f};
        follow->deadOffset = {3.0f, 20.0f, -5.0f};
        follow->distance = 2.0f;
    }

    /// A roster of 2 x rows entries gives that many rows (the fewest is 1).
    void SetRows(int rows) {
        // Two entries make a row, so 3 rows take 6. They can all be the same node, as just their
        // number counts here.
        santa->instantiatedList.assign(static_cast<size_t>(2 * rows), Ref<SceneNode>(santa->Node()));
        ASSERT_EQ(santa->Rows(), rows);
    }

    Vec3 CameraPosition() const { return follow->Node().Position(); }

    Player* player = nullptr;
    PlayerSanta* santa = nullptr;
    SceneObject* deadMarker = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, EachStateHasItsFramingAndTheCameraNeverFollowsSideways) {
    SetRows(1);
    struct Case {
        Player::PlayerState state;
        Vec3 expected;
    };
    // Victory has no pull-back: 10 + 3 = 13 and 100 + 8 = 108. Dead starts from the marker: 2 + 20
    // = 22 and 50 - 5 = 45.
    const Case cases[] = {
        {Player::PlayerState::ALIVE, {1.0f, 15.0f, 88.0f}},  // 100 - 10 - 1 row x 2
        {Player::PlayerState::VICTORY, {2.0f, 13.0f, 108.0f}},
        {Player::PlayerState::DEAD, {3.0f, 22.0f, 45.0f}},  // deadFollow, wherever the head is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        player->playerState = c.state;
        engine.RunFrame(0.2);  // speed 5 x 0.2 s: the whole way at once
        ExpectNear(CameraPosition(), c.expected);
    }
}

TEST_F(CameraFollowTest, PullBackGrowsWithTheRowsUpTo15) {
    struct Case {
        int rows;
        float pullBack;
    };
    const Case cases[] = {{1, 2.0f}, {3, 6.0f}, {15, 30.0f}, {16, 30.0f}, {40, 30.0f}};
    follow->Node().SetRotation(Quat::Euler(20.0f, 0.0f, 0.0f));  // looking down at the course
    const Vec3 forward = follow->Node().Forward();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        SetRows(c.rows);
        engine.RunFrame(0.2);
        // Head plus offset gives 15 and 90. With the camera tilted, the pull-back along its
        // forward axis changes height as well as depth.
        ExpectNear(CameraPosition(), Vec3{1.0f, 15.0f, 90.0f} - forward * c.pullBack);
    }
}

TEST_F(CameraFollowTest, AtSixtyFramesASecondTheCameraCoversOneTwelfthOfTheWay) {
    SetRows(1);
    engine.RunFrame(0.2);
    const Vec3 start = CameraPosition();
    // PlayerSanta shares the head object with Player, so moving its owner moves the camera's
    // target.
    santa->Owner().Node().SetPosition({7.0f, 10.0f, 160.0f});
    Frames(1);
    // Speed 5 over 1/60 s covers 5/60 = 1/12 of the gap, here 5 of 60 units.
    ExpectNear(CameraPosition(), start + Vec3{0.0f, 0.0f, 60.0f} / 12.0f);
}

TEST_F(CameraFollowTest, TimeScaleZeroHoldsTheCamera) {
    SetRows(1);
    engine.RunFrame(0.2);
    const Vec3 start = CameraPosition();
    engine.time.timeScale = 0.0f;
    santa->Owner().Node().SetPosition({7.0f, 10.0f, 500.0f});
    engine.RunFrames(10);
    ExpectNear(CameraPosition(), start);
}

TEST_F(CameraFollowTest, ThePlayerControllersCurrentPlayerReplacesTheTarget) {
    SetRows(1);
    SceneObject& lasting = engine.CreateObject("LastingPlayer");
    lasting.Node().SetPosition({0.0f, -30.0f, 400.0f});
    SceneObject& controllerObject = engine.CreateObject("PlayerController");
    // Kept inactive until currentPlayer is set, so the controller does not wake with it empty.
    controllerObject.SetActive(false);
    PlayerController& controller = controllerObject.AddComponent<PlayerController>();
    controller.currentPlayer = &lasting.AddComponent<Player>();
    controllerObject.SetActive(true);
    player->playerState = Player::PlayerState::ALIVE;
    engine.RunFrame(0.2);
    EXPECT_EQ(follow->target.Get(), &lasting.Node());
    ExpectNear(CameraPosition(), {1.0f, -25.0f, 388.0f});  // one row back
}

TEST_F(CameraFollowTest, AnEmptyReferenceStopsTheStepWithALoggedError) {
    SetRows(1);
    engine.RunFrame(0.2);
    const Vec3 start = CameraPosition();
    // Clears the camera's reference alone; the fixture's pointer still reaches the head, which
    // must move for a wrongly taken step to show.
    follow->santa.Reset();
    LogCapture log;
    santa->Owner().Node().SetPosition({7.0f, 10.0f, 300.0f});
    engine.RunFrame(0.2);
    EXPECT_GE(log.ErrorCount(), 1);
    ExpectNear(CameraPosition(), start);
}

}  // namespace
}  // namespace sleigh
