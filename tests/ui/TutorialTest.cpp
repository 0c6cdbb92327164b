/*
 * Tests a hand that shows a swipe and a node that runs along a figure of eight. The hand takes a
 * point, in the world or on the canvas, and a direction, and writes both into the first tween of
 * its TweenPlayer, which then moves the anchored position frame by frame. So the tests read the
 * tween's two ends straight after a call and the rectangle's position once frames have run. The
 * fixture runs one frame first, in which the hand hides itself, so its tests start from a hidden
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/UiRect.h"
#include "ui/TutorialHand.h"
#include "ui/TutorialMovement.h"

namespace sleigh {
namespace {

using Direction = SwipeDetector::SwipeDirection;
using testing::kFrame;
constexpr float kTolerance = 1e-3f;

// Failures are reported at the lines in here, so a test that loops over cases needs its own trace
// to tell which one failed.
void ExpectVec3(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

/// A camera at the origin looking along +z, a 1080 x 1920 canvas and a hand with a one-tween movement.
class TutorialHandTest : public testing::GameTest {
protected:
    void SetUp() override {
        engine.CreateObject("Camera").AddComponent<Camera>();
        SceneObject& canvas = engine.CreateObject("Canvas");
        UiRect& canvasRect = canvas.AddComponent<UiRect>();
        canvasRect.sizeDelta = {1080.0f, 1920.0f};
        SceneObject& handObject = engine.CreateObject("Hand", &canvas.Node());
        handObject.AddComponent<UiRect>();
        tween = &handObject.AddComponent<TweenPlayer>();
        Tween move;
        move.kind = Tween::Kind::AnchoredMove;
        move.duration = 1.0f;
        tween->tweens.push_back(move);
        hand = &handObject.AddComponent<TutorialHand>();
        hand->canvasRect = &canvasRect;
        hand->positionTween = tween;
        hand->offset = {3.0f, -4.0f};
        hand->distance = 50.0f;
        engine.RunFrame(kFrame);
    }
    Vec2 Anchored() const { return hand->GetComponent<UiRect>()->anchoredPosition; }

    // Both point at components of the object built in SetUp, which belongs to the engine; the
    // fixture never deletes them.
    TweenPlayer* tween = nullptr;
    TutorialHand* hand = nullptr;
};

TEST_F(TutorialHandTest, TheHandHidesOnItsFirstFrame) {
    EXPECT_EQ(TutorialHand::Instance().Get(), hand);
    EXPECT_FALSE(hand->Owner().ActiveSelf());
}

TEST_F(TutorialHandTest, AnimateShowsTheHandAtTheWorldPointAndMovesItTowardsTheDirection) {
    // Each end is the start plus the distance of 50 along the direction, with y pointing up, so
    // Down from 0 gives -50.
    const struct {
        Direction direction;
        Vec3 to;
    } cases[] = {
        {Direction::Up, {0.0f, 50.0f, 0.0f}},
        {Direction::Down, {0.0f, -50.0f, 0.0f}},
        {Direction::Right, {50.0f, 0.0f, 0.0f}},
        {Direction::Left, {-50.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        hand->AnimateHandPosition({0.0f, 0.0f, 10.0f}, c.direction);  // the centre of the view
        EXPECT_TRUE(hand->Owner().ActiveSelf());
        ExpectVec3(tween->FirstFrom(), {});
        ExpectVec3(tween->FirstTo(), c.to);
        EXPECT_TRUE(tween->IsPlaying());
        // Before any frame has run the hand already stands at the point plus the offset, (0 + 3, 0
        // - 4), while the tween's own ends leave the offset out.
        EXPECT_NEAR(Anchored().x, 3.0f, kTolerance);
        EXPECT_NEAR(Anchored().y, -4.0f, kTolerance);
        // Hides the hand and halts the tween, so the next case cannot pass on state left by this
        // one.
        hand->Stop();
    }
}

TEST_F(TutorialHandTest, AnOutOfRangeDirectionFailsAfterTheHandIsShownWithAHalfSetTween) {
    // A marker: finding it unchanged below shows that the end point was not written before the
    // throw.
    tween->SetFirstTo({7.0f, 7.0f, 0.0f});
    // With a vertical field of view of 60 degrees, half the view's height at depth 10 is tan 30° ×
    // 10, about 5.77; times 540/960 that is about 3.25, which lands on canvas x 540, half of 1080.
    const float farRight = std::tan(30.0f * kDeg2Rad) * 10.0f * (540.0f / 960.0f);  // right edge at z = 10
    EXPECT_THROW(hand->AnimateHandPosition({farRight, 0.0f, 10.0f}, static_cast<Direction>(4)),
                 ArgumentOutOfRange);
    try {
        hand->AnimateHandPosition({farRight, 0.0f, 10.0f}, static_cast<Direction>(-1));
    } catch (const ArgumentOutOfRange& error) {
        EXPECT_NE(std::string(error.what()).find("direction"), std::string::npos);
    }
    EXPECT_TRUE(hand->Owner().ActiveSelf());
    ExpectVec3(tween->FirstFrom(), {540.0f, 0.0f, 0.0f});
    ExpectVec3(tween->FirstTo(), {7.0f, 7.0f, 0.0f});
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(TutorialHandTest, StopHidesTheHandAndPutsTheMovementAtItsStart) {
    hand->AnimateHandPosition({0.0f, 0.0f, 10.0f}, Direction::Right);
    engine.RunFrames(30, kFrame);
    EXPECT_GT(Anchored().x, 10.0f);
    hand->Stop();
    EXPECT_FALSE(hand->Owner().ActiveSelf());
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_FLOAT_EQ(tween->CurrentTime(), 0.0f);
    // The hand returns to the tween's start at x 0, not to the offset's x of 3.
    EXPECT_NEAR(Anchored().x, 0.0f, kTolerance);
}

// A hand kept beside something that moves: AnimateHandAt starts the movement at a canvas point, Follow
// moves its path to a new point without starting it over.
TEST_F(TutorialHandTest, FollowMovesTheMovementWithoutStartingItOver) {
    hand->AnimateHandAt({100.0f, -200.0f}, Direction::Down);
    ExpectVec3(tween->FirstFrom(), {100.0f, -200.0f, 0.0f});
    ExpectVec3(tween->FirstTo(), {100.0f, -250.0f, 0.0f});
    engine.RunFrames(15, kFrame);
    const float time = tween->CurrentTime();
    EXPECT_GT(time, 0.0f);
    hand->Follow({130.0f, -180.0f}, Direction::Down);
    ExpectVec3(tween->FirstFrom(), {130.0f, -180.0f, 0.0f});
    ExpectVec3(tween->FirstTo(), {130.0f, -230.0f, 0.0f});
    EXPECT_TRUE(tween->IsPlaying());
    // No frame runs between the two readings, so an equal time means that Follow left the tween's
    // clock alone.
    EXPECT_FLOAT_EQ(tween->CurrentTime(), time);
    engine.RunFrame(kFrame);
    // Both ends share x 130, so x is known whatever the progress; y lies strictly between the ends
    // while the movement is under way.
    EXPECT_NEAR(Anchored().x, 130.0f, kTolerance);
    EXPECT_LT(Anchored().y, -180.0f);
    EXPECT_GT(Anchored().y, -230.0f);
}

/// x = cos s / (1 + sin² s), y = sin s cos s / (1 + sin² s), scaled by the radii.
Vec3 Lemniscate(float s, float radiusX, float radiusY) {
    // Lies between 1 and 2, so neither division can meet zero. At s = 0 the point is (radiusX, 0),
    // at s = π/2 the centre.
    const float d = 1.0f + std::sin(s) * std::sin(s);
    return {radiusX * std::cos(s) / d, radiusY * std::sin(s) * std::cos(s) / d, 0.0f};
}

TEST(TutorialMovementTest, FollowsTheLemniscateInScaledGameTime) {
    Engine engine;
    TutorialMovement& movement = engine.CreateObject("Hand").AddComponent<TutorialMovement>();
    movement.radiusX = 3.0f;
    movement.radiusY = 1.5f;
    // Set before the first frame, so game time stays at 0 and x is 3 × 1 / 1.
    engine.time.timeScale = 0.0f;
    engine.RunFrames(5, kFrame);
    ExpectVec3(movement.Node().LocalPosition(), {3.0f, 0.0f, 0.0f});  // game time 0, frozen at scale 0

    engine.time.timeScale = 1.0f;
    for (const int frames : {7, 23, 40, 100}) {
        engine.RunFrames(frames, kFrame);
        // Read from the clock after the frames, so the expected point follows the total time (7,
        // 30, 70, then 170 frames at scale 1) and not the last batch alone.
        const float s = static_cast<float>(Time::SinceStart()) * movement.speed;
        ExpectVec3(movement.Node().LocalPosition(), Lemniscate(s, 3.0f, 1.5f));
    }
}

}  // namespace
}  // namespace sleigh
