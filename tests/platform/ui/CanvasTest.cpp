/*
 * Checks how a canvas turns screen pixels into its own units and how the elements on it work out
 * their rectangles. The tests create a canvas through the fixture, set the scripted screen or the
 * layout fields, and compare the answers with numbers worked out by hand. Canvas units count from
 * the centre of the screen with y upwards, and a rectangle is given by its lower-left corner and
 * its size. Scale factors and element rectangles are read right after a field changes, so they
 * must follow the fields without waiting for a frame.
 */
#include <gtest/gtest.h>

#include "backends/headless/ScriptedInput.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace sleigh {
namespace {

constexpr float kTolerance = 1e-3f;

void ExpectVec2(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void ExpectRect(const CanvasRect& actual, const CanvasRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetInputSource(&input); }
    Canvas& MakeCanvas() { return engine.CreateObject("Canvas").AddComponent<Canvas>(); }
    UiRect& MakeElement(SceneObject& parent) {
        return engine.CreateObject("Element", &parent.Node()).AddComponent<UiRect>();
    }

    // Declared before the engine, which is given its address, so that it is destroyed after the
    // engine.
    ScriptedInput input;
    Engine engine;
};

TEST_F(CanvasTest, SizeAndScreenPointsFollowTheScreen) {
    struct Case {
        int width, height;
        float scale;  // log-space blend of 540/1080 .. 1080/1920 with match 0.5
        Vec2 canvasSize;
        Vec2 screenPoint;  // pixels from the bottom-left
        Vec2 canvasPoint;  // canvas units from the centre
    };
    // At 1080x1080 the two ratios are 1 and 0.5625; their even blend in log space is sqrt(0.5625)
    // = 0.75, and 1080 / 0.75 gives 1440 units. Pixel (0, 270) lies (-540, -270) from the centre,
    // which divided by 0.75 is (-720, -360).
    const Case cases[] = {
        {540, 960, 0.5f, {1080.0f, 1920.0f}, {540.0f, 960.0f}, {540.0f, 960.0f}},
        {1080, 1080, 0.75f, {1440.0f, 1440.0f}, {0.0f, 270.0f}, {-720.0f, -360.0f}},
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        input.SetScreen(c.width, c.height, false);
        engine.RunFrame(1.0 / 60.0);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, kTolerance);
        ExpectVec2(canvas.Rect().Size(), c.canvasSize);
        ExpectVec2(canvas.ScreenToCanvas(c.screenPoint), c.canvasPoint);
        ExpectVec2(canvas.ScreenToCanvas({c.width * 0.5f, c.height * 0.5f}), {});
        ExpectVec2(canvas.CanvasToScreen(c.canvasPoint), c.screenPoint);
    }
}

TEST_F(CanvasTest, MatchPicksWidthOrHeight) {
    input.SetScreen(1080, 1080, false);
    engine.RunFrame(1.0 / 60.0);
    Canvas& canvas = MakeCanvas();
    canvas.matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, kTolerance);
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 1080.0f / 1920.0f, kTolerance);
    canvas.referenceResolution = {0.0f, -5.0f};  // broken content: treated as the screen itself
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, kTolerance);
    canvas.referenceResolution = {1080.0f, 1920.0f};
    // Back to the width's ratio of 1, so that the 0.5625 expected below can come only from expand.
    canvas.matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, kTolerance);
    canvas.expand = true;  // the smaller ratio, whatever the match
    EXPECT_NEAR(canvas.ScaleFactor(), 1080.0f / 1920.0f, kTolerance);
}

TEST_F(CanvasTest, ExpandKeepsTheWholeReferenceOnAnyScreen) {
    struct Case {
        int width, height;
        Vec2 canvasSize;
    };
    // In landscape the ratios are 1280/1080 = 1.185 and 720/1920 = 0.375. The smaller one wins, so
    // the width is 1280 / 0.375 = 3413.3 units, written below through 405 = 1080 * 0.375.
    const Case cases[] = {
        {540, 960, {1080.0f, 1920.0f}},                      // the reference's shape: as matching
        {1280, 720, {1080.0f * 1280.0f / 405.0f, 1920.0f}},  // landscape: wider, all of the height
        {1080, 2400, {1080.0f, 2400.0f}},                    // a tall phone: all of the width, taller
    };
    Canvas& canvas = MakeCanvas();
    canvas.expand = true;
    for (const Case& c : cases) {
        input.SetScreen(c.width, c.height, false);
        engine.RunFrame(1.0 / 60.0);
        ExpectVec2(canvas.Rect().Size(), c.canvasSize);
        EXPECT_GE(canvas.Rect().Size().x, canvas.referenceResolution.x - kTolerance);
        EXPECT_GE(canvas.Rect().Size().y, canvas.referenceResolution.y - kTolerance);
    }
}

TEST_F(CanvasTest, ElementsPlaceThemselvesByAnchorsAndPivot) {
    Canvas& canvas = MakeCanvas();
    engine.RunFrame(1.0 / 60.0);  // default screen 540x960: canvas 1080x1920 around the centre
    UiRect& stretched = MakeElement(canvas.Owner());
    stretched.anchorMin = {0.0f, 0.0f};
    stretched.anchorMax = {1.0f, 1.0f};
    // Between stretched anchors the size is an addition to the anchored span: 1080 - 40 = 1040
    // wide and 1920 - 20 = 1900 high.
    stretched.sizeDelta = {-40.0f, -20.0f};
    ExpectRect(stretched.Rect(), {-520.0f, -950.0f, 1040.0f, 1900.0f});

    UiRect& corner = MakeElement(canvas.Owner());
    // The pivot sits at the canvas corner (540, 960) moved by (-10, -20), so at (530, 940). It is
    // also the element's own top right, so taking off 100x50 gives (430, 890).
    corner.anchorMin = corner.anchorMax = corner.pivot = {1.0f, 1.0f};
    corner.sizeDelta = {100.0f, 50.0f};
    corner.anchoredPosition = {-10.0f, -20.0f};
    ExpectRect(corner.Rect(), {430.0f, 890.0f, 100.0f, 50.0f});

    // Anchors are fractions of the parent element, not of the canvas: half of the corner's 100
    // units is 50 wide, and the left edge is 430 + 5 = 435.
    UiRect& inner = MakeElement(corner.Owner());
    inner.anchorMin = {0.0f, 0.0f};
    inner.anchorMax = {0.5f, 1.0f};
    inner.pivot = {0.0f, 0.0f};
    inner.sizeDelta = {0.0f, 0.0f};
    inner.anchoredPosition = {5.0f, 0.0f};
    ExpectRect(inner.Rect(), {435.0f, 890.0f, 50.0f, 50.0f});
    ExpectVec2(inner.Size(), {50.0f, 50.0f});
    EXPECT_EQ(inner.ParentRect(), &corner);
    EXPECT_EQ(canvas.Rect().ParentRect(), nullptr);
}

}  // namespace
}  // namespace sleigh
