#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "StraightTrack.h"
#include "app/GateLeadWatch.h"
#include "course/MultiplierObject.h"
#include "platform/math/MathUtil.h"
#include "platform/ui/TextLabel.h"

namespace sleigh {
namespace {

constexpr float kSpeed = 30.0f;         ///< m/s of the ball and the camera
constexpr float kCameraBehind = 20.0f;  ///< metres the camera follows behind the ball
constexpr float kFontSize = 2.0f;       ///< the label's line, world units
constexpr double kFrame = 1.0 / 60.0;
constexpr float kGateZ = 400.0f;

/// A camera that looks straight down +z from behind a ball riding at kSpeed, and one gate whose label
/// stands level with the camera, on a course given as (z, y) points.
class GateLeadWatchTest : public ::testing::Test {
protected:
    void Build(std::initializer_list<Vec2> course, float cameraHeight, float labelX = 0.0f) {
        testing::LayStraightTrack(engine, "Track", course).Owner().GetComponent<SplinePath>()->Created();
        SceneObject& cameraObject = engine.CreateObject("Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.AddComponent<Camera>();
        camera = &cameraObject.Node();
        height = cameraHeight;
        SceneObject& gateObject = engine.CreateObject("Gate");
        gateObject.Node().SetPosition({0.0f, 0.0f, kGateZ});
        SceneObject& labelObject = engine.CreateObject("Label", &gateObject.Node());
        labelObject.Node().SetPosition({labelX, cameraHeight, kGateZ});
        TextLabel& label = labelObject.AddComponent<TextLabel>();
        label.text = "+3";
        label.fontSize = kFontSize;
        MultiplierObject& gate = gateObject.AddComponent<MultiplierObject>();
        gate.label = &label;
        gate.setup = true;
        ball = engine.CreateObject("Ball").Identity();
    }
    /// Rides from z 0 past the gate; the watch's shortest lead.
    double Ride() {
        watch.StartLevel(engine, ball);
        for (int frame = 0;; ++frame) {
            const double time = frame * kFrame;
            const float z = static_cast<float>(time) * kSpeed;
            camera->SetPosition({0.0f, height, z - kCameraBehind});
            watch.Frame(time, {0.0f, 0.0f, z});
            if (z > kGateZ + 10.0f) break;
        }
        return watch.ShortestLead().value_or(-1.0);
    }
    /// The distance from the camera at which a digit of the label is kReadablePixels tall.
    static float ReadableDistance() {
        const float digit = kFontSize * GateLeadWatch::kDigitShare;
        return digit * GateLeadWatch::kScreenHeight /
               (2.0f * std::tan(30.0f * kDeg2Rad) * GateLeadWatch::kReadablePixels);
    }

    Engine engine;
    GateLeadWatch watch;
    SceneNode* camera = nullptr;
    float height = 0.0f;
    ObjectIdentity ball;
};

TEST_F(GateLeadWatchTest, AnOpenCourseReadsTheLabelFromWhereItIsTwelvePixelsTall) {
    Build({{-100.0f, 0.0f}, {600.0f, 0.0f}}, 5.0f);
    // Readable once the camera is ReadableDistance short of the gate; passed when the ball reaches it.
    const double expected = (ReadableDistance() - kCameraBehind) / kSpeed;
    EXPECT_NEAR(Ride(), expected, kFrame + 1e-6);
}

TEST_F(GateLeadWatchTest, ALabelBehindACrestReadsOnlyOnceTheCameraSeesOverIt) {
    // A ridge 30 m high at z 340..360 hides the gate until the camera (at 10 m) has passed over it.
    Build({{-100.0f, 0.0f}, {330.0f, 0.0f}, {340.0f, 30.0f}, {360.0f, 30.0f}, {370.0f, 0.0f}, {600.0f, 0.0f}},
          10.0f);
    // The level line from the camera clears the ridge's far slope once the camera is past z 366.7, where
    // that slope is 10 m high; the ball is then 20 m ahead. Sight is checked every 2 m of z.
    const double clear = (kGateZ - (370.0f - 10.0f / 3.0f) - kCameraBehind) / kSpeed;
    EXPECT_NEAR(Ride(), clear, 2.0 / kSpeed + kFrame);
    EXPECT_LT(clear, (ReadableDistance() - kCameraBehind) / kSpeed - 1.0);  // the crest, not the size
}

TEST_F(GateLeadWatchTest, ALabelOffScreenIsNeverReadAndGivesNoLead) {
    Build({{-100.0f, 0.0f}, {600.0f, 0.0f}}, 5.0f, 60.0f);  // far to the side of a narrow portrait view
    EXPECT_EQ(Ride(), 0.0);
}

TEST_F(GateLeadWatchTest, NoGatePassedMeansNoFigure) {
    Build({{-100.0f, 0.0f}, {600.0f, 0.0f}}, 5.0f);
    watch.StartLevel(engine, ball);
    watch.Frame(0.0, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(watch.ShortestLead().has_value());
}

}  // namespace
}  // namespace sleigh
