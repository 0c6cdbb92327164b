/*
 * Checks keyframe curves against functions whose values are known in closed form. Keys are written
 * as time, value, in-tangent, out-tangent, and Evaluate blends the two keys around a time using
 * only the tangents that face each other. The remaining tests pin the edges: times outside the
 * keys, empty and one-key curves, equal times, unsorted insertion and non-finite times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/math/AnimationCurve.h"

namespace sleigh {
namespace {

// f(t) = t^3 - 2t + 1 and its slope; a Hermite segment given exact slopes reproduces a cubic exactly.
float Cubic(float t) { return t * t * t - 2.0f * t + 1.0f; }
float CubicSlope(float t) { return 3.0f * t * t - 2.0f; }

// Both tangents get the same slope, so the curve passes smoothly through the key and either
// neighbouring segment can reproduce the cubic.
AnimationCurve::Keyframe CubicKey(float t) { return {t, Cubic(t), CubicSlope(t), CubicSlope(t)}; }

TEST(AnimationCurveTest, ReproducesACubicBetweenKeysWithItsSlopes) {
    const AnimationCurve curve({CubicKey(-1.0f), CubicKey(0.5f), CubicKey(2.0f)});
    // A step of 0.125 is exact in binary, so the loop lands on the keys themselves and includes
    // the last one at 2.
    for (float t = -1.0f; t <= 2.0f; t += 0.125f)
        EXPECT_NEAR(curve.Evaluate(t), Cubic(t), 1e-4f) << "t=" << t;
}

TEST(AnimationCurveTest, HitsEveryKeyValueWhateverItsTangents) {
    const AnimationCurve curve(
        {{0.0f, 3.0f, 0.0f, 9.0f}, {1.0f, -2.0f, -7.0f, 4.0f}, {4.0f, 5.0f, 1.0f, 0.0f}});
    for (const AnimationCurve::Keyframe& k : curve.Keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value);
}

TEST(AnimationCurveTest, SegmentUsesOutTangentOfItsStartAndInTangentOfItsEnd) {
    // Only the tangents facing the segment shape it: the others are nonsense and must not matter.
    const AnimationCurve curve(
        {{1.0f, Cubic(1.0f), 99.0f, CubicSlope(1.0f)}, {3.0f, Cubic(3.0f), CubicSlope(3.0f), -99.0f}});
    EXPECT_NEAR(curve.Evaluate(1.5f), Cubic(1.5f), 1e-4f);
    EXPECT_NEAR(curve.Evaluate(2.5f), Cubic(2.5f), 1e-4f);
}

TEST(AnimationCurveTest, ClampsToTheEndValuesOutsideItsKeys) {
    // The slopes of 5 would show up if the curve were extended past its ends: at -10 a straight
    // extension gives -53 instead of 2.
    const AnimationCurve curve({{1.0f, 2.0f, 5.0f, 5.0f}, {2.0f, 7.0f, 5.0f, 5.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-10.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.999f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.001f), 7.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1e9f), 7.0f);
    // NaN compares false with everything, so it has no place among the keys; the first key's value
    // is the defined answer.
    EXPECT_FLOAT_EQ(curve.Evaluate(NAN), 2.0f);
}

TEST(AnimationCurveTest, EmptyIsZeroAndASingleKeyIsFlat) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    const AnimationCurve one({{2.0f, 4.5f, 1.0f, 1.0f}});
    const AnimationCurve constant = AnimationCurve::Constant(-1.5f);
    for (float t : {-5.0f, 2.0f, 8.0f}) {
        EXPECT_FLOAT_EQ(one.Evaluate(t), 4.5f);
        EXPECT_FLOAT_EQ(constant.Evaluate(t), -1.5f);
    }
}

TEST(AnimationCurveTest, LinearIsAStraightLine) {
    // The slope is (20 - 10) / (3 - 1) = 5 per unit of time.
    const AnimationCurve line = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t = 1.0f; t <= 3.0f; t += 0.25f)
        EXPECT_NEAR(line.Evaluate(t), 10.0f + 5.0f * (t - 1.0f), 1e-4f);
    // With both ends at time 2 there is no slope to compute, and the start value 1 is returned.
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(2.0f, 1.0f, 2.0f, 5.0f).Evaluate(2.0f), 1.0f);
}

TEST(AnimationCurveTest, EaseInOutStartsAndEndsFlatAndRisesSteadily) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(1.0f), 0.5f, 1e-6f);
    // With flat ends the curve is 3s² - 2s³; at s = 0.02 / 2 = 0.01 that is about 0.0003.
    EXPECT_LT(ease.Evaluate(0.02f), 0.001f);  // a line would already be at 0.01
    EXPECT_GT(ease.Evaluate(1.98f), 0.999f);
    float previous = 0.0f;
    for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
        EXPECT_GT(ease.Evaluate(t), previous);
        previous = ease.Evaluate(t);
    }
}

TEST(AnimationCurveTest, KeysAddedOutOfOrderAreSorted) {
    AnimationCurve curve;
    curve.AddKey(CubicKey(2.0f));
    curve.AddKey(CubicKey(-1.0f));
    curve.AddKey(CubicKey(0.5f));
    ASSERT_EQ(curve.Count(), 3);
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 0.5f);
    // 1.25 lies between the keys at 0.5 and 2, so the right segment is found only if the
    // insertions were put in time order.
    EXPECT_NEAR(curve.Evaluate(1.25f), Cubic(1.25f), 1e-4f);
}

TEST(AnimationCurveTest, EqualTimesMakeAStep) {
    const AnimationCurve step({{0.0f, 0.0f, 0.0f, 0.0f},
                               {1.0f, 0.0f, 0.0f, 0.0f},
                               {1.0f, 5.0f, 0.0f, 0.0f},
                               {2.0f, 5.0f, 0.0f, 0.0f}});
    // The segment between the two keys at time 1 has no length, so the value jumps from 0 to 5
    // without a ramp.
    EXPECT_FLOAT_EQ(step.Evaluate(0.999f), 0.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.001f), 5.0f);
}

TEST(AnimationCurveTest, RejectsKeysAtNonFiniteTimes) {
    EXPECT_THROW(AnimationCurve({{NAN, 1.0f, 0.0f, 0.0f}}), std::invalid_argument);
    AnimationCurve curve;
    EXPECT_THROW(curve.AddKey({INFINITY, 1.0f, 0.0f, 0.0f}), std::invalid_argument);
    // The throw leaves the curve unchanged: the rejected key is not stored.
    EXPECT_EQ(curve.Count(), 0);
}

}  // namespace
}  // namespace sleigh
