#include "levelgen/TakeOffChecks.h"

#include <gtest/gtest.h>

#include "TinyCourse.h"
#include "levelgen/GapWarnings.h"

namespace sleigh {
namespace {

// The jumps are written by hand: only the one with a clearing speed is over a gap. Its warning stands
// 2.5 s of its fastest good take-off before the lip, on the track; its check at the lip.
TEST(TakeOffChecksTest, OnlyAJumpOverAGapGetsACheckAtItsLipAndAWarningAheadOfIt) {
    TinyCourse course({"start", "runway", "gap", "outro"}, 0.5f);
    CourseLayout& layout = course.layout;
    const float crest = layout.segments[2].origin.z;
    layout.jumps = {{layout.segments[1].origin.z, 30.0f, 40.0f, 50.0f, 0.0f},
                    {crest, 30.0f, 40.0f, 48.0f, 37.5f}};
    Vec3 lip, direction;
    layout.flight.Lip(crest, lip, direction);

    const LevelJson checks = TakeOffChecks(layout);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]["name"], "TakeOffCheck1");
    EXPECT_EQ(checks[0]["components"][1]["clearSpeed"], 37.5f);
    EXPECT_NEAR(checks[0]["position"][2].get<float>(), lip.z - 2.0f, 2e-3f) << "its depth ends at the lip";

    const LevelJson warnings = GapWarnings(layout);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]["name"], "GapWarning1");
    const float z = warnings[0]["position"][2].get<float>();
    EXPECT_NEAR(z, lip.z - kGapWarningSeconds * 48.0f * direction.z, 2e-3f);
    EXPECT_NEAR(warnings[0]["position"][1].get<float>(), layout.profile.HeightAt(z), 2e-3f);
}

}  // namespace
}  // namespace sleigh
