/*
 * Tests a component that keeps a UI element at the canvas position of a world object. The scene is
 * wired by hand: a camera, a canvas, a target and a label holding the component. Each case moves
 * the target, runs one frame and reads the label's anchored position, so the update is seen to
 * happen per frame. The second test covers an element that has no rectangle to move.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"
#include "ui/UpdateUIPosition.h"

namespace sleigh {
namespace {

using testing::kFrame;
constexpr float kTolerance = 1e-2f;

TEST(UpdateUIPositionTest, TheElementFollowsTheWorldObjectsCanvasPointPlusTheOffset) {
    Engine engine;  // default screen 540 x 960
    engine.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& canvas = engine.CreateObject("Canvas");
    UiRect& canvasRect = canvas.AddComponent<UiRect>();
    canvasRect.sizeDelta = {1080.0f, 1920.0f};
    SceneObject& target = engine.CreateObject("Target");
    SceneObject& label = engine.CreateObject("Label", &canvas.Node());
    UiRect& rect = label.AddComponent<UiRect>();
    UpdateUIPosition& follow = label.AddComponent<UpdateUIPosition>();
    follow.worldObject = &target.Node();
    follow.canvasRect = &canvasRect;
    follow.offset = {10.0f, -20.0f};

    // tan 30° * 10 = 5.774 is half the view height at z = 10, and right is 5.774 * 0.5625 = 3.248.
    const float top = std::tan(30.0f * kDeg2Rad) * 10.0f;  // top edge of the view at z = 10
    const float right = top * (540.0f / 960.0f);
    // A corner maps to half the canvas size, (540, 960), before the offset: 540 + 10 = 550 and 960
    // - 20 = 940. The opposite corner gives -530 and -980.
    const struct {
        Vec3 world;
        Vec2 anchored;
    } cases[] = {
        {{0.0f, 0.0f, 10.0f}, {10.0f, -20.0f}},       // the centre of the view
        {{right, top, 10.0f}, {550.0f, 940.0f}},      // the top-right corner
        {{-right, -top, 10.0f}, {-530.0f, -980.0f}},  // the bottom-left corner
    };
    for (const auto& c : cases) {
        target.Node().SetPosition(c.world);
        engine.RunFrame(kFrame);
        EXPECT_NEAR(rect.anchoredPosition.x, c.anchored.x, kTolerance);
        EXPECT_NEAR(rect.anchoredPosition.y, c.anchored.y, kTolerance);
    }
}

TEST(UpdateUIPositionTest, AnElementWithoutAUiRectFailsEachFrame) {
    Engine engine;
    engine.CreateObject("Camera").AddComponent<Camera>();
    UiRect& canvasRect = engine.CreateObject("Canvas").AddComponent<UiRect>();
    // This object gets no UiRect, yet its other references are valid, so the missing rectangle is
    // the one cause of failure.
    UpdateUIPosition& follow = engine.CreateObject("Plain").AddComponent<UpdateUIPosition>();
    follow.worldObject = &engine.CreateObject("Target").Node();
    follow.canvasRect = &canvasRect;
    LogCapture log;
    engine.RunFrames(2, kFrame);
    // One error for each of the two frames: the failure is logged without ending the run, and the
    // component tries again on the next frame.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("is not on a UI rectangle"));
}

}  // namespace
}  // namespace sleigh
