#include "levelgen/JumpCheck.h"

#include <gtest/gtest.h>

#include "TinyCourse.h"

namespace sleigh {
namespace {

TEST(JumpCheckTest, AGapABallMustGatherSpeedForHasAGoodFlightAndAClearingSpeedAboveTheSlowest) {
    TinyCourse course({"start", "runway", "gap", "outro"}, 0.5f);
    ASSERT_EQ(JumpCheck(course.layout).Run(), "");
    const std::vector<CourseLayout::Jump>& jumps = course.layout.jumps;
    ASSERT_EQ(jumps.size(), 3u) << "one per take-off between two segments";
    for (size_t i = 0; i < jumps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(jumps[i].crestZ, course.layout.segments[i + 1].origin.z);
        EXPECT_LE(jumps[i].slowest, jumps[i].good);
        EXPECT_LT(jumps[i].good, jumps[i].fastest);
        EXPECT_TRUE(
            course.layout.flight.TakeOff(jumps[i].crestZ, jumps[i].good).Lands(JumpCheck::kGoodLanding));
    }
    const CourseLayout::Jump& gap = jumps[1];
    EXPECT_EQ(jumps[0].clears, 0.0f);
    EXPECT_GT(gap.clears, gap.slowest);
    EXPECT_TRUE(course.layout.flight.TakeOff(gap.crestZ, gap.slowest).fell);
    EXPECT_FALSE(course.layout.flight.TakeOff(gap.crestZ, gap.clears).fell);
}

// Each rule names the take-off that breaks it: a gap too wide for any good flight, a speed gap narrow
// enough for a ball left alone, a dive lesson too wide to clear without diving or too narrow to fall into.
TEST(JumpCheckTest, ATakeOffThatBreaksARuleIsNamedWithWhatItLacks) {
    struct Case {
        std::vector<std::string> row;
        float gapWidth;
        const char* problem;
    } cases[] = {
        {{"start", "runway", "gap", "outro"}, 400.0f, "the take-off into Gap3 at z "},
        {{"start", "runway", "gap", "outro"}, 400.0f, " has no good flight"},
        {{"start", "runway", "gap", "outro"}, 6.0f, " clears the gap without gathering speed (at "},
        {{"start", "runway", "notch", "outro"}, 36.0f, "the take-off into Notch3 at z "},
        {{"start", "runway", "notch", "outro"}, 36.0f, " drops a ball left alone into its gap"},
        {{"start", "runway", "notch", "outro"}, 6.0f, " lets a ball that dives over it clear its gap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        TinyCourse course(c.row, 0.0f, c.gapWidth);
        const std::string problem = JumpCheck(course.layout).Run();
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.gapWidth << ": " << problem;
    }
}

}  // namespace
}  // namespace sleigh
