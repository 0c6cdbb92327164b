#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/TextLabel.h"
#include "ui/TextColorAnimation.h"

namespace sleigh {
namespace {

constexpr double kExactFrame = 1.0 / 64.0;  // exact in binary, so the phase lands on 0 and 1
constexpr float kTolerance = 1e-3f;

TEST(TextColorAnimationTest, OneLegTakesHalfTheCycleAndTheColourStandsStillAtScaleZero) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Blink");
    TextLabel& label = object.AddComponent<TextLabel>();
    TextColorAnimation& blink = object.AddComponent<TextColorAnimation>();
    blink.Reset();  // the label on this object, opaque white to transparent white
    ASSERT_EQ(blink.text.Get(), &label);

    const struct {
        int frames;  // run before the check; 32 frames are 0.5 s, one leg with timeToAnimate 1
        float alpha;
    } steps[] = {{16, 0.5f}, {16, 0.0f}, {16, 0.5f}, {16, 1.0f}, {8, 0.75f}};
    for (const auto& step : steps) {
        engine.RunFrames(step.frames, kExactFrame);
        EXPECT_NEAR(label.color.a, step.alpha, kTolerance);
        EXPECT_FLOAT_EQ(label.color.r, 1.0f);
    }
    engine.time.timeScale = 0.0f;
    engine.RunFrames(20, kExactFrame);
    EXPECT_NEAR(label.color.a, 0.75f, kTolerance);
}

TEST(TextColorAnimationTest, ACycleOfTwoSecondsBlendsEveryChannel) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Blink");
    TextLabel& label = object.AddComponent<TextLabel>();
    TextColorAnimation& blink = object.AddComponent<TextColorAnimation>();
    blink.text = &label;
    blink.from = Rgba(1.0f, 0.0f, 0.0f, 1.0f);
    blink.to = Rgba(0.0f, 0.0f, 1.0f, 0.0f);
    blink.timeToAnimate = 2.0f;
    engine.RunFrames(32, kExactFrame);  // a quarter cycle: halfway to `to`
    EXPECT_NEAR(label.color.r, 0.5f, kTolerance);
    EXPECT_NEAR(label.color.b, 0.5f, kTolerance);
    EXPECT_NEAR(label.color.a, 0.5f, kTolerance);
}

}  // namespace
}  // namespace sleigh
