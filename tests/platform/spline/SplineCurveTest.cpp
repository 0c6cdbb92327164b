/*
 * Exercises SplineCurve on its own, with no engine: points go in through SetPoint, and positions,
 * tangents, lengths, samples and blended attributes come back out. The parameter u counts
 * segments, so a whole number lands on the point with that index and the fraction tells how far
 * the following segment has run. The expected values come from hand-worked geometry or from a
 * second route, such as a difference quotient set against Tangent. Each test builds its own curve,
 * so the tests share nothing but the constant kHills.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "TestSupport.h"
#include "platform/spline/SplineCurve.h"

namespace sleigh {
namespace {

using testing::ExpectNear;

using Mode = SplineCurve::Mode;

SplinePoint At(Vec3 position) {
    SplinePoint p;
    p.position = position;
    return p;
}

// Indices rise from 0, so each SetPoint appends a single point and the filling with copies never
// comes into play.
SplineCurve Through(Mode mode, const std::vector<Vec3>& positions) {
    SplineCurve curve(mode);
    for (size_t i = 0; i < positions.size(); ++i) curve.SetPoint(static_cast<int>(i), At(positions[i]));
    return curve;
}

const std::vector<Vec3> kHills = {{0, 0, 0}, {1, -2, 5}, {-3, -1, 9}, {2, -6, 14}, {0, -8, 20}};

TEST(SplineCurveTest, SetPointGrowsWithCopiesAndNeverShrinks) {
    SplineCurve curve;
    // Index 3 on an empty curve creates points 0 to 3, each a copy of the one passed in.
    curve.SetPoint(3, At({1, 2, 3}));
    ASSERT_EQ(curve.Count(), 4);
    for (const SplinePoint& p : curve.Points()) ExpectNear(p.position, {1, 2, 3});
    curve.SetPoint(1, At({7, 0, 0}));
    // Writing to a negative index is ignored, while reading one throws, as the checks below show.
    curve.SetPoint(-1, At({9, 9, 9}));
    ASSERT_EQ(curve.Count(), 4);
    ExpectNear(curve.Point(1).position, {7, 0, 0});
    ExpectNear(curve.Point(3).position, {1, 2, 3});
    EXPECT_THROW(curve.Point(4), std::out_of_range);
    EXPECT_THROW(curve.Point(-1), std::out_of_range);
    // The refusal has to come before any growth, so the count is still 4 afterwards.
    EXPECT_THROW(curve.SetPoint(SplineCurve::kMaxPoints, At({})), std::invalid_argument);
    EXPECT_EQ(curve.Count(), 4);
}

TEST(SplineCurveTest, EveryModePassesThroughItsPoints) {
    for (Mode mode : {Mode::Linear, Mode::CatmullRom, Mode::Hermite}) {
        const SplineCurve curve = Through(mode, kHills);
        for (size_t i = 0; i < kHills.size(); ++i)
            ExpectNear(curve.Evaluate(static_cast<float>(i)), kHills[i]);
    }
}

TEST(SplineCurveTest, TangentIsTheDerivativeOfPosition) {
    SplineCurve hermite = Through(Mode::Hermite, kHills);
    for (int i = 0; i < hermite.Count(); ++i) {
        SplinePoint p = hermite.Point(i);
        p.tangent = {1.0f, 0.5f, 2.0f};
        // tangent2 is the handle on the arriving side. It is not the opposite of tangent here, so
        // the direction breaks at each point.
        p.tangent2 = {0.5f, 1.0f, -1.5f};
        hermite.SetPoint(i, p);
    }
    for (const SplineCurve& curve :
         {Through(Mode::Linear, kHills), Through(Mode::CatmullRom, kHills), hermite}) {
        // Inside segments only: Linear and these handles have corners at the points.
        for (float u : {0.2f, 0.5f, 1.3f, 1.9f, 2.4f, 3.1f, 3.7f}) {
            // The probes reach 0.001 to either side, and the nearest u is 0.1 from a point, so
            // both stay within one segment. A much smaller step would drown the slope in float
            // rounding.
            constexpr float kStep = 1e-3f;
            const Vec3 slope = (curve.Evaluate(u + kStep) - curve.Evaluate(u - kStep)) / (2.0f * kStep);
            ExpectNear(curve.Tangent(u), slope, 2e-2f);
        }
    }
}

TEST(SplineCurveTest, CatmullRomTangentsFollowTheNeighbours) {
    const SplineCurve curve = Through(Mode::CatmullRom, kHills);
    // Half the chord between the neighbours: (2, -6, 14) - (1, -2, 5) = (1, -4, 9), which gives
    // (0.5, -2, 4.5).
    ExpectNear(curve.Tangent(2.0f), (kHills[3] - kHills[1]) * 0.5f);
    ExpectNear(curve.Tangent(0.0f), kHills[1] - kHills[0]);  // an end leaves along its chord
    ExpectNear(curve.Tangent(4.0f), kHills[4] - kHills[3]);
}

TEST(SplineCurveTest, HermiteHandlesDrawAQuarterCircle) {
    // Bezier handles of 0.5523 r make a quarter circle of radius r to within 0.03 %.
    constexpr float kRadius = 10.0f;
    constexpr float kHandle = 0.5522847f * kRadius;
    SplineCurve curve(Mode::Hermite);
    SplinePoint start = At({kRadius, 0, 0});
    // Handles are offsets from their point, so this control point lies at (10, 0, 5.52) and the
    // one for the end at (5.52, 0, 10).
    start.tangent = {0, 0, kHandle};
    SplinePoint end = At({0, 0, kRadius});
    end.tangent2 = {kHandle, 0, 0};
    curve.SetPoint(0, start);
    curve.SetPoint(1, end);
    for (float u = 0.0f; u <= 1.0f; u += 0.1f)
        EXPECT_NEAR(curve.Evaluate(u).Length(), kRadius, 3e-3f * kRadius);
    // A cubic Bezier starts with three times its first handle, here (0, 0, 16.57).
    ExpectNear(curve.Tangent(0.0f), start.tangent * 3.0f);
    EXPECT_NEAR(curve.Length(), 0.5f * 3.14159265f * kRadius, 1e-3f * kRadius);
}

TEST(SplineCurveTest, LengthOfStraightEvenlySpacedPointsIsExactInEveryMode) {
    // Each step (0, 3, 4) is 5 long, so three segments make 15.
    const std::vector<Vec3> line = {{0, 0, 0}, {0, 3, 4}, {0, 6, 8}, {0, 9, 12}};
    for (Mode mode : {Mode::Linear, Mode::CatmullRom})
        EXPECT_NEAR(Through(mode, line).Length(), 15.0f, 1e-3f);
    SplineCurve hermite = Through(Mode::Hermite, line);
    EXPECT_NEAR(hermite.Length(), 15.0f, 1e-3f);  // zero handles still run straight
    EXPECT_EQ(SplineCurve().Length(), 0.0f);
}

TEST(SplineCurveTest, LinearRunsStraightBetweenPoints) {
    const SplineCurve curve = Through(Mode::Linear, kHills);
    // u = 1.25 is a quarter into segment 1: (1, -2, 5) + (-4, 1, 4) * 0.25 = (0, -1.75, 6).
    ExpectNear(curve.Evaluate(1.25f), kHills[1] + (kHills[2] - kHills[1]) * 0.25f);
    ExpectNear(curve.Tangent(1.25f), kHills[2] - kHills[1]);
}

TEST(SplineCurveTest, ParameterOutsideTheCurveIsClamped) {
    const SplineCurve curve = Through(Mode::CatmullRom, kHills);
    ExpectNear(curve.Evaluate(-3.0f), kHills.front());
    ExpectNear(curve.Evaluate(50.0f), kHills.back());
    // NaN compares false with everything, so ordinary range checks don't catch it; it has to count
    // as the start.
    ExpectNear(curve.Evaluate(NAN), kHills.front());
}

TEST(SplineCurveTest, TinyCurvesAreSafe) {
    SplineCurve curve;
    ExpectNear(curve.Evaluate(0.5f), {});
    // Starts filled, to show that Sample replaces what the caller's vector held.
    std::vector<Vec3> samples = {{1, 1, 1}};
    curve.Sample(4, samples);
    EXPECT_TRUE(samples.empty());
    curve.SetPoint(0, At({2, 3, 4}));
    ExpectNear(curve.Evaluate(0.7f), {2, 3, 4});
    ExpectNear(curve.Tangent(0.7f), {});
    curve.Sample(4, samples);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(curve.Length(), 0.0f);
}

TEST(SplineCurveTest, SampleSpansTheCurveEvenlyInU) {
    const SplineCurve curve = Through(Mode::CatmullRom, kHills);
    std::vector<Vec3> samples;
    curve.Sample(4, samples);
    // Four segments of 4 steps make 16, plus the final point; points shared by two segments appear
    // once.
    ASSERT_EQ(samples.size(), 17u);
    for (size_t i = 0; i < samples.size(); ++i)
        ExpectNear(samples[i], curve.Evaluate(static_cast<float>(i) / 4.0f));
    // Zero steps count as one per segment, which leaves just the points themselves.
    curve.Sample(0, samples);
    EXPECT_EQ(samples.size(), kHills.size());
}

TEST(SplineCurveTest, NormalsSizesAndColoursBlendAcrossSegments) {
    SplineCurve curve(Mode::Linear);
    SplinePoint a = At({0, 0, 0});
    a.size = 1.0f;
    a.color = Rgba::Black();
    a.normal = {0, 1, 0};
    SplinePoint b = At({0, 0, 10});
    b.size = 3.0f;
    b.color = Rgba::White();
    b.normal = {1, 1, 0};
    curve.SetPoint(0, a);
    curve.SetPoint(1, b);
    EXPECT_FLOAT_EQ(curve.Size(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Color(0.25f).r, 0.25f);
    // The blend is per component and is not brought back to unit length.
    ExpectNear(curve.Normal(0.5f), {0.5f, 1.0f, 0.0f});
}

}  // namespace
}  // namespace sleigh
