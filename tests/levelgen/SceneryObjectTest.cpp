#include "levelgen/SceneryObject.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TinyCourse.h"
#include "platform/spline/TrackViewMesh.h"

namespace sleigh {
namespace {

// One kind, tried every 5 m with a copy at every try: the copies stand beside the walls within the
// kind's band, never over the gap or past the course's ends, and the same seed gives the same copies.
TEST(SceneryObjectTest, CopiesStandInTheirBandBesideTheTrackNeverOverAGapOrPastTheEnds) {
    TinyCourse course({"start", "runway", "gap", "outro"}, 0.5f);
    const CourseProfile& profile = course.layout.profile;
    SceneryKind pines;
    pines.name = "Pines";
    pines.scenery = "templates/scenery/pine.json";
    pines.spacing = 5.0f;
    pines.near = 2.0f;
    pines.far = 6.0f;
    const float width = 14.0f;
    const LevelJson scenery = SceneryObject({pines}, width, profile, 3);
    EXPECT_EQ(scenery, SceneryObject({pines}, width, profile, 3));
    EXPECT_NE(scenery, SceneryObject({pines}, width, profile, 4));
    ASSERT_EQ(scenery["children"].size(), 1u);
    const LevelJson& kind = scenery["children"][0];
    EXPECT_EQ(kind["name"], "Pines");
    const LevelJson& placements = kind["components"][0]["placements"];
    ASSERT_EQ(placements.size() % 5, 0u) << "x, y, z, yaw, scale per copy";
    const float wall = width * 0.5f + TrackLook().bankWidth;
    size_t copies = 0;
    for (size_t i = 0; i < placements.size(); i += 5, ++copies) {
        const float x = placements[i].get<float>(), y = placements[i + 1].get<float>();
        const float z = placements[i + 2].get<float>();
        SCOPED_TRACE(z);
        EXPECT_NEAR(y, profile.HeightAt(z) + TrackLook().GroundAt(width * 0.5f, x) - 0.3f, 0.6f)
            << "standing a little into the snow beside the track";
        EXPECT_GE(std::abs(x), wall + pines.near - 0.25f);
        EXPECT_LE(std::abs(x), wall + pines.far + 0.25f);
        EXPECT_EQ(profile.GapAt(z), nullptr);
        EXPECT_GE(z, profile.StartZ() - 0.25f);
        EXPECT_LE(z, profile.EndZ() + 0.25f);
    }
    // Every try but those over the gap or past an end keeps its copy.
    const float tries = 2.0f * (profile.EndZ() - profile.StartZ()) / pines.spacing;
    const CourseProfile::Gap& gap = profile.Gaps().front();
    EXPECT_GT(static_cast<float>(copies), tries - 2.0f * (gap.to - gap.from) / pines.spacing - 8.0f);
}

}  // namespace
}  // namespace sleigh
