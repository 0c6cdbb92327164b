#include "ui/TutorialCourse.h"

#include <gtest/gtest.h>

#include <vector>

#include "GameRig.h"
#include "StraightTrack.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

using Track = std::vector<TutorialCourse::Sample>;

/// A track through straight lines between (z, y) corners, sampled every half metre.
Track Lines(std::initializer_list<TutorialCourse::Sample> corners) {
    Track track;
    const std::vector<TutorialCourse::Sample> c(corners);
    for (size_t i = 0; i + 1 < c.size(); ++i)
        for (float z = c[i].z; z < c[i + 1].z; z += 0.5f)
            track.push_back({z, c[i].y + (c[i + 1].y - c[i].y) * (z - c[i].z) / (c[i + 1].z - c[i].z)});
    track.push_back(c.back());
    return track;
}

constexpr float kNone = -1.0f;  // no such place expected
constexpr float kNear = 1.5f;   // metres: a slope is read over a metre either side of a corner

// Courses whose places are plain from their corners: the top of the first fall steeper than 0.15, where
// it levels out, and the first climb that turns down (or the rim of the first gap after the fall).
TEST(TutorialCourseTest, FindsTheFirstDownSlopesTopAndFootAndTheCrestAfterIt) {
    const struct {
        const char* name;
        std::vector<Track> tracks;
        float fromZ;
        float press, foot, release;
    } cases[] = {
        {"flat, fall, flat, climb, crest",
         {Lines({{0, 0}, {20, 0}, {60, -16}, {80, -16}, {120, -4}, {160, -16}})},
         0,
         20,
         60,
         120},
        {"starts on the fall", {Lines({{0, 0}, {40, -16}, {60, -16}, {90, -4}, {120, -10}})}, 5, 5, 40, 90},
        {"a gentle fall first: its top is where the ground starts to fall",
         {Lines({{0, 0}, {30, -3}, {60, -15}, {80, -15}, {100, -5}, {120, -9}})},
         0,
         0,
         60,
         100},
        {"starts past the first hill",
         {Lines({{0, 0}, {20, -8}, {40, 0}, {60, 0}, {90, -12}, {110, -6}, {130, -12}})},
         45,
         60,
         90,
         110},
        {"the fall runs into a gap: the rim is the crest",
         {Lines({{0, 0}, {10, 0}, {50, -12}}), Lines({{60, -20}, {100, -20}})},
         0,
         10,
         50,
         50},
        {"a gap before any fall is flown over",
         {Lines({{0, 0}, {30, 0}}),
          Lines({{40, -30}, {50, -30}, {80, -45}, {90, -45}, {110, -35}, {130, -40}})},
         0,
         50,
         80,
         110},
        {"no fall steep enough: nothing is taught",
         {Lines({{0, 0}, {50, 0}, {100, 10}, {120, 8}})},
         0,
         kNone,
         kNone,
         kNone},
        {"a fall and no crest after it", {Lines({{0, 0}, {20, 0}, {60, -16}, {120, -16}})}, 0, 20, 60, kNone},
        {"no track", {}, 0, kNone, kNone, kNone},
        {"a track of one point", {Track{{0, 0}}}, 0, kNone, kNone, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialCourse course;
        course.Find(c.tracks, c.fromZ, {});
        ASSERT_EQ(course.HasPress(), c.press != kNone);
        ASSERT_EQ(course.HasRelease(), c.release != kNone);
        if (c.press != kNone) {
            EXPECT_NEAR(course.PressZ(), c.press, kNear);
            EXPECT_NEAR(course.FootZ(), c.foot, kNear);
        }
        if (c.release != kNone) {
            EXPECT_NEAR(course.ReleaseZ(), c.release, kNear);
        }
    }
}

// The tracks are read where their objects put them; a track that builds no mesh is not ground.
TEST(TutorialCourseTest, ReadsTheTrackSplinesInTheWorld) {
    testing::GameRig rig;
    SplinePath& first = testing::LayStraightTrack(
        rig.engine, "First", {{0, 0}, {20, 0}, {60, -16}, {80, -16}}, {0.0f, 5.0f, 100.0f});
    SplinePath& second =
        testing::LayStraightTrack(rig.engine, "Second", {{0, 0}, {40, 12}, {60, 6}}, {0.0f, -11.0f, 180.0f});
    SplinePath& scenery =
        testing::LayStraightTrack(rig.engine, "Rail", {{0, 0}, {10, -50}}, {0.0f, 0.0f, 90.0f});
    scenery.generateTrack = false;
    TutorialCourse course;
    course.Read({&first, &second, &scenery}, 100.0f, {});
    ASSERT_TRUE(course.HasPress());
    ASSERT_TRUE(course.HasRelease());
    EXPECT_NEAR(course.PressZ(), 120.0f, kNear);
    EXPECT_NEAR(course.FootZ(), 160.0f, kNear);
    EXPECT_NEAR(course.ReleaseZ(), 220.0f, kNear);
}

}  // namespace
}  // namespace sleigh
