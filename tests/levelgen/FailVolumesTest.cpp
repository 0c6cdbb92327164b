/*
 * Builds a small course with two gaps, asks FailVolumes for its trigger boxes and checks them
 * against the height profile. The boxes are read by index: the one under the whole track first,
 * then one per gap in profile order. Their edges come from the centre position plus or minus half
 * the collider size.
 */
#include "levelgen/FailVolumes.h"

#include <gtest/gtest.h>

#include "TinyCourse.h"

namespace sleigh {
namespace {

float At(const LevelJson& v, size_t i) { return v[i].get<float>(); }

TEST(FailVolumesTest, OneUnderTheWholeCourseAndOneOverEachGapJustBelowItsLowerRim) {
    TinyCourse course({"start", "runway", "gap", "runway", "chasm", "outro"}, 0.5f);
    const CourseProfile& profile = course.layout.profile;
    ASSERT_EQ(profile.Gaps().size(), 2u);
    const float length = profile.EndZ();
    const LevelJson volumes = FailVolumes(profile, 1.0f, length);
    // Stops the test on a mismatch, since the indexing below relies on all three entries.
    ASSERT_EQ(volumes.size(), 3u);

    float lowest = 1e9f;
    // Samples the track one unit apart, so a dip between samples goes unseen.
    for (float z = profile.StartZ(); z <= profile.EndZ(); z += 1.0f)
        lowest = std::min(lowest, profile.HeightAt(z));
    const LevelJson& under = volumes[0];
    EXPECT_EQ(under["name"], "FailVolume");
    const LevelJson& underSize = under["components"][0]["size"];
    EXPECT_LT(At(under["position"], 1) + At(underSize, 1) * 0.5f, lowest) << "below every point of the track";
    EXPECT_LT(At(under["position"], 2) - At(underSize, 2) * 0.5f, profile.StartZ() - 500.0f);
    EXPECT_GT(At(under["position"], 2) + At(underSize, 2) * 0.5f, profile.EndZ() + 500.0f);

    for (size_t i = 0; i < profile.Gaps().size(); ++i) {
        SCOPED_TRACE(i);
        const CourseProfile::Gap& gap = profile.Gaps()[i];
        const LevelJson& v = volumes[i + 1];
        EXPECT_EQ(v["name"], "GapFailVolume" + std::to_string(i + 1));
        const LevelJson& size = v["components"][0]["size"];
        const float rim = std::min(profile.HeightAt(gap.from), profile.HeightAt(gap.to));
        // With rims at 5 and 3, the box's top must be 3 - 1 - 0.05 = 1.95.
        EXPECT_NEAR(At(v["position"], 1) + At(size, 1) * 0.5f, rim - 1.0f - 0.05f, 2e-3f)
            << "a ball of radius 1 resting on the lower rim stays out of it";
        EXPECT_LE(At(v["position"], 2) - At(size, 2) * 0.5f, gap.from);
        EXPECT_GE(At(v["position"], 2) + At(size, 2) * 0.5f, gap.to);
        EXPECT_EQ(v["components"][1]["onTriggerEntered"][0]["call"], "Die");
    }
}

}  // namespace
}  // namespace sleigh
