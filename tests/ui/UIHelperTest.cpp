/*
 * Tests the two UI helpers against small scenes built in code. For the hit test, a simulated mouse
 * or touch is placed through the harness, one frame is run so that the event system can take it
 * in, and then the helper is asked whether the pointer is over UI. The conversion test needs no
 * frame: it projects world points through the tagged camera onto a canvas rectangle.
 */
#include "ui/UIHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/FlowHarness.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

/// A canvas with one button at its centre (200x200 canvas units).
struct ButtonScene {
    // The event system is optional because the hit test has to answer false, not fail, when there
    // is none.
    explicit ButtonScene(bool withEventSystem) {
        game.engine.CreateScene("ui");
        SceneObject& canvas = game.engine.CreateObject("Canvas");
        canvas.AddComponent<UiRect>();
        canvas.AddComponent<Canvas>();
        SceneObject& button = game.engine.CreateObject("Button", &canvas.Node());
        button.AddComponent<UiRect>().sizeDelta = {200.0f, 200.0f};
        button.AddComponent<Button>();
        if (withEventSystem) game.engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    FlowHarness game{false};
};

TEST(UIHelperIsOverUI, FalseWithoutAnEventSystem) {
    ButtonScene scene(false);
    // The pointer is right on the button, so a false answer can only come from the absent event
    // system.
    scene.game.input.MouseAt(1, FlowHarness::ScreenOf({0.0f, 0.0f}));
    scene.game.input.Press(1);
    scene.game.Frames(1);
    EXPECT_FALSE(UIHelper::IsOverUI());
}

TEST(UIHelperIsOverUI, MouseOrFirstTouchOverAButton) {
    struct Case {
        const char* name;
        bool mobile;
        Vec2 canvasPoint;
        bool over;
    };
    // The button reaches 100 units each way from the centre: (50, -50) is inside, while 300 across
    // or 400 up is outside.
    const Case cases[] = {
        {"mouse on the button", false, {0.0f, 0.0f}, true},
        {"mouse beside it", false, {300.0f, 0.0f}, false},
        {"touch on the button", true, {50.0f, -50.0f}, true},
        {"touch beside it", true, {0.0f, 400.0f}, false},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps a pressed button or a live touch from leaking into the
        // next one.
        ButtonScene scene(true);
        const Vec2 screen = FlowHarness::ScreenOf(c.canvasPoint);
        scene.game.input.SetScreen(540, 960, c.mobile);
        if (c.mobile) {
            scene.game.input.Touch(1, TouchPhase::Began, screen);
        } else {
            scene.game.input.MouseAt(1, screen);
            scene.game.input.Press(1);
        }
        scene.game.Frames(1);
        EXPECT_EQ(UIHelper::IsOverUI(), c.over) << c.name;
    }
}

TEST(UIHelperConvert, ViewCentreAndCornerMapToCanvasCentreAndCorner) {
    FlowHarness game(false);
    game.engine.CreateScene("view");
    SceneObject& cameraObject = game.engine.CreateObject("Camera");
    cameraObject.tag = "MainCamera";
    const Camera& camera = cameraObject.AddComponent<Camera>();
    SceneObject& canvasObject = game.engine.CreateObject("Canvas");
    auto& rect = canvasObject.AddComponent<UiRect>();
    rect.sizeDelta = {1080.0f, 1920.0f};

    const float depth = 10.0f;
    // Half the vertical field of view gives the half height at this depth, and the aspect ratio
    // turns that into the half width. That world point is the view's top-right corner, so it must
    // land on half the canvas size, (540, 960).
    const float halfHeight = depth * std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float halfWidth = halfHeight * camera.Aspect();
    const Vec3 centre = UIHelper::ConvertWorldPositionToUIPosition({0.0f, 0.0f, depth}, rect);
    const Vec3 corner = UIHelper::ConvertWorldPositionToUIPosition({halfWidth, halfHeight, depth}, rect);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(corner.x, 540.0f, 0.5f);
    EXPECT_NEAR(corner.y, 960.0f, 0.5f);
    EXPECT_FLOAT_EQ(corner.z, 0.0f);
    // An unset rectangle reference is reported as an exception, not as a default position.
    EXPECT_THROW(UIHelper::ConvertWorldPositionToUIPosition({}, Ref<UiRect>()), NullReference);
}

}  // namespace
}  // namespace sleigh
