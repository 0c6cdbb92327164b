/*
 * Shakes a camera node about its rest position and measures how far and for how long it moves. The
 * fixture keeps the node as a child of a rig, and AddShake puts a shake on the rig and aims it at
 * that child. Tests start a shake, then either count frames until the node is exactly at rest or
 * read the time left.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameRig.h"
#include "camera/CameraShake.h"
#include "camera/CameraShakeReceiver.h"
#include "camera/CameraShakeUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace sleigh {
namespace {

const Vec3 kRest{0.0f, 2.0f, -6.0f};

class CameraShakeTest : public testing::GameTest {
protected:
    void SetUp() override {
        rig = &engine.CreateObject("Rig");
        shaken = &engine.CreateObject("Camera", &rig->Node());
        shaken->Node().SetLocalPosition(kRest);
    }

    /// A shake on the rig aimed at the camera node, set up before it wakes as authored content is.
    template <class T>
    T& AddShake() {
        // On an active object the component would wake before camTransform is set, and an empty
        // one makes it take its own node, here the rig.
        rig->SetActive(false);
        T& shake = rig->AddComponent<T>();
        shake.camTransform = Ref<SceneNode>(shaken->Node());
        rig->SetActive(true);
        return shake;
    }

    /// Frames until the node is back at rest (at most `limit`), and the largest offset seen.
    int FramesShaking(int limit, float* largest = nullptr) {
        int frames = 0;
        float far = 0.0f;
        while (frames < limit) {
            engine.RunFrame(kFrame);
            const float off = Vec3::Distance(shaken->Node().LocalPosition(), kRest);
            // Exact equality is meant: the shake has to put back the stored rest position, not one
            // close to it. The frame that does so is not counted, and a result equal to the limit
            // means rest was not reached.
            if (off == 0.0f) break;
            far = std::max(far, off);
            ++frames;
        }
        if (largest) *largest = far;
        return frames;
    }

    SceneObject* rig = nullptr;
    SceneObject* shaken = nullptr;
};

TEST_F(CameraShakeTest, ShakeRunsForItsDurationWithinItsRadiusThenRests) {
    CameraShake& shake = AddShake<CameraShake>();
    shake.cameraShakeDuration = 0.5f;
    engine.RunFrame(kFrame);
    EXPECT_EQ(shaken->Node().LocalPosition(), kRest);

    shake.SetShake();
    float largest = 0.0f;
    const int frames = FramesShaking(100, &largest);
    EXPECT_NEAR(frames, 30, 1);  // 0.5 s at 60 frames a second
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, 0.7f);
    EXPECT_EQ(shake.ShakeDuration(), 0.0f);
}

TEST_F(CameraShakeTest, EmptyNodeMeansItsOwnNodeAndTheRestPoseIsTakenOnEnable) {
    shaken->SetActive(false);
    CameraShake& shake = shaken->AddComponent<CameraShake>();
    shaken->SetActive(true);
    EXPECT_EQ(shake.camTransform.Get(), &shaken->Node());
    EXPECT_EQ(shake.OriginalPos(), kRest);
}

TEST_F(CameraShakeTest, UiBigShakeRunsDownAtAFifthOfItsRadius) {
    CameraShakeUI& shake = AddShake<CameraShakeUI>();
    shake.bigShakeDuration = 1.0f;
    shake.smallShakeDuration = 0.2f;
    shake.smallShakeAmount = 0.5f;
    engine.RunFrame(kFrame);

    shake.SetBigShake();
    EXPECT_FLOAT_EQ(shake.DecreaseFactor(), 0.14f);
    // The rate is a fifth of the radius, 0.7 / 5 = 0.14, which gives 1 / 0.14 x 60 = 428.6 frames.
    EXPECT_NEAR(FramesShaking(1000), 429, 1);  // 1 / 0.14 = about 7.14 s

    shake.SetSmallShake();
    // The smaller radius also slows the run-down: 0.5 / 5 = 0.1 a second.
    EXPECT_FLOAT_EQ(shake.ShakeAmount(), 0.5f);
    EXPECT_NEAR(FramesShaking(1000), 120, 1);  // 0.2 / 0.1 = 2 s
}

TEST_F(CameraShakeTest, AtTimeScaleZeroAShakeJittersWithoutRunningDown) {
    CameraShake& shake = AddShake<CameraShake>();
    shake.cameraShakeDuration = 0.5f;
    engine.RunFrame(kFrame);
    shake.SetShake();
    // With no scaled time passing the duration cannot fall, yet the offset is still applied, so
    // the node stays off its rest position.
    Time::SetScale(0.0f);
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(shake.ShakeDuration(), 0.5f);
    EXPECT_NE(shaken->Node().LocalPosition(), kRest);
}

TEST_F(CameraShakeTest, ReceiverRestartsTheLiveShakeAndFailsWithoutOne) {
    CameraShakeReceiver& receiver = engine.CreateObject("Bumper").AddComponent<CameraShakeReceiver>();
    // Must come before AddShake, while the scene has no shake to restart.
    EXPECT_THROW(receiver.DoCameraShake(), NullReference);

    CameraShake& shake = AddShake<CameraShake>();
    shake.cameraShakeDuration = 0.5f;
    engine.RunFrame(kFrame);
    shake.SetShake();
    // These frames use up 20 / 60 = 0.33 s, so a full 0.5 s afterwards can come from a restart
    // alone.
    engine.RunFrames(20);
    receiver.DoCameraShake();  // restarts with the full duration
    EXPECT_FLOAT_EQ(shake.ShakeDuration(), 0.5f);
}

}  // namespace
}  // namespace sleigh
