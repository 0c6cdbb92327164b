/*
 * Checks the two steps that turn a row of shapes into a course. SegmentShaper cuts each shape into
 * steps for a given difficulty and adds the final stretch; CourseLayout then sets the segments end
 * to end and builds a profile of heights and gaps. The first test looks at the steps, the second
 * at the joined course. Both draw on one tiny library with round lengths, so the expected numbers
 * can be worked out by hand.
 */
#include "levelgen/SegmentShaper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathUtil.h"

namespace sleigh {
namespace {

// Lives as long as the program, so the shape pointers that Find returns stay valid in every row
// and segment.
const SegmentLibrary kLibrary = SegmentLibrary::Parse(R"({"step": 5, "final": 100, "shapes": [
    {"name": "start", "place": "first", "entry": 0,
     "pieces": [{"length": 12, "angle": -12}, {"length": 10, "angle": -12, "gate": "valley"}]},
    {"name": "leap", "gap": {"width": [20, 40], "drop": [2, 6]}, "entry": -10,
     "pieces": [{"length": 5, "angle": -10}]},
    {"name": "outro", "place": "last", "pieces": [{"length": 5, "angle": 0}]}]})",
                                                      "tiny.json");

// Pieces are cut into even steps of at most the library's step, the slope at each step's middle moving
// from the angle before to the piece's; a gap is a first step of its width and drop at the difficulty.
TEST(SegmentShaperTest, PiecesBecomeEvenStepsAndAGapItsFirstStep) {
    RandomService random(1);
    SegmentShaper shaper(kLibrary, 0.5f, random);
    const std::vector<const ShapeSpec*> row = {kLibrary.Find("start"), kLibrary.Find("leap"),
                                               kLibrary.Find("outro")};
    const std::vector<CourseLayout::Segment> segments = shaper.Shape(row);
    // Three shapes give four segments, as the final stretch is added after the row; it comes from
    // no shape, hence the null below.
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[0].name, "Start1");
    EXPECT_EQ(segments[1].name, "Leap2");
    EXPECT_EQ(segments[3].name, "Final");
    EXPECT_EQ(segments[3].shape, nullptr);

    const auto& start = segments[0].steps;
    ASSERT_EQ(start.size(), 1u + 3u + 2u) << "a still first step, 12 m in three, 10 m in two";
    // The slope moves from the entry angle of 0 to -12 degrees, read at the middle of each step:
    // -2, -6 and -10 degrees.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(start[1 + i][0], 4.0f);
        const float mid = -12.0f * (static_cast<float>(i) + 0.5f) / 3.0f;
        EXPECT_NEAR(start[1 + i][1], 4.0f * std::tan(mid * kDeg2Rad), 1e-3f);
    }
    EXPECT_NEAR(start[4][1], 5.0f * std::tan(-12.0f * kDeg2Rad), 1e-3f) << "the slope stays at the angle";
    ASSERT_EQ(segments[0].valleys.size(), 1u);
    EXPECT_FLOAT_EQ(segments[0].valleys[0], 12.0f + 5.0f) << "the middle of the valley piece";

    // At difficulty 0.5 the width is halfway from 20 to 40 and the drop halfway from 2 to 6,
    // written as a negative height.
    EXPECT_FLOAT_EQ(segments[1].steps[0][0], 30.0f);
    EXPECT_FLOAT_EQ(segments[1].steps[0][1], -4.0f);
    // The library's "final" length, shared by the two steps after the first.
    EXPECT_FLOAT_EQ(segments[3].steps[1][0] + segments[3].steps[2][0], 100.0f);
}

TEST(SegmentShaperTest, ALaidOutRowJoinsEachSegmentToTheEndOfTheOneBeforeOverItsGaps) {
    RandomService random(1);
    const std::vector<const ShapeSpec*> row = {kLibrary.Find("start"), kLibrary.Find("leap"),
                                               kLibrary.Find("outro")};
    CourseLayout layout(0.08f);
    layout.LayOut(SegmentShaper(kLibrary, 0.0f, random).Shape(row));
    const std::vector<CourseLayout::Segment>& segments = layout.segments;
    for (size_t i = 1; i < segments.size(); ++i) {
        const SplineCurve& before = segments[i - 1].curve;
        // Curve points are relative to their segment, so its origin has to be added before the
        // ends can be compared.
        const Vec3 end = segments[i - 1].origin + before.Point(before.Count() - 1).position;
        EXPECT_FLOAT_EQ(segments[i].origin.z, end.z);
        EXPECT_FLOAT_EQ(segments[i].origin.y, end.y);
    }
    ASSERT_EQ(layout.profile.Gaps().size(), 1u);
    EXPECT_NEAR(layout.profile.Gaps()[0].from, segments[1].origin.z, 0.3f);
    // At difficulty 0 the gap has its smallest width, 20, counted from where the "leap" segment
    // begins.
    EXPECT_NEAR(layout.profile.Gaps()[0].to, segments[1].origin.z + 20.0f, 0.3f);
    EXPECT_NEAR(layout.profile.EndZ(), segments[3].origin.z + 100.0f, 0.3f);
}

}  // namespace
}  // namespace sleigh
