#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "StraightTrack.h"
#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/spline/SplinePath.h"
#include "sim/CourseProfile.h"

namespace sleigh {
namespace {

class CourseProfileTest : public ::testing::Test {
protected:
    /// A straight-lined track through (z, y) points, at `origin` in the world.
    SplinePath& Track(const char* name, std::initializer_list<Vec2> zy, Vec3 origin = {}) {
        return testing::LayStraightTrack(engine, name, zy, origin);
    }
    Engine engine;
    CourseProfile course;
};

TEST_F(CourseProfileTest, HeightsAndSlopesFollowTheTracksInTheWorld) {
    // Two segments, the second placed where the first ends, as the course builder chains them.
    Track("Down", {{0.0f, 0.0f}, {20.0f, -10.0f}, {40.0f, -10.0f}});
    Track("Up", {{0.0f, 0.0f}, {20.0f, 5.0f}}, {0.0f, -10.0f, 40.0f});
    course.Refresh(engine, engine.CreateObject("Level").Identity());
    ASSERT_FALSE(course.Empty());
    const struct {
        float z, height, slope;
    } cases[] = {{-5.0f, 0.0f, 0.0f},
                 {10.0f, -5.0f, -0.5f},
                 {30.0f, -10.0f, 0.0f},
                 {50.0f, -7.5f, 0.25f},
                 {80.0f, -5.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_NEAR(course.HeightAt(c.z), c.height, 1e-3f);
        EXPECT_NEAR(course.SlopeAt(c.z, 2.0f), c.slope, 1e-3f);
    }
    EXPECT_FLOAT_EQ(course.EndZ(), 60.0f);
}

TEST_F(CourseProfileTest, OnlyActiveTracksCountAndALevelIsSampledOnce) {
    Track("Course", {{0.0f, 0.0f}, {100.0f, -50.0f}});
    SplinePath& hidden = Track("Template", {{0.0f, 0.0f}, {200.0f, 0.0f}});
    hidden.Owner().SetActive(false);  // an inactive segment template lying at the origin
    const ObjectIdentity level = engine.CreateObject("Level").Identity();
    course.Refresh(engine, level);
    EXPECT_NEAR(course.HeightAt(50.0f), -25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(course.EndZ(), 100.0f);
    hidden.Owner().SetActive(true);
    course.Refresh(engine, level);  // the same level: the tracks are not searched again
    EXPECT_FLOAT_EQ(course.EndZ(), 100.0f);
    course.Refresh(engine, engine.CreateObject("NextLevel").Identity());
    EXPECT_FLOAT_EQ(course.EndZ(), 200.0f);
}

TEST_F(CourseProfileTest, TheTrackFrictionIsTheTrackCollidersOne) {
    SplinePath& path = Track("Course", {{0.0f, 0.0f}, {10.0f, 0.0f}});
    path.Owner().AddComponent<MeshCollider>().friction = 0.25f;
    course.Refresh(engine, engine.CreateObject("Level").Identity());
    EXPECT_FLOAT_EQ(course.Friction(), 0.25f);
}

TEST_F(CourseProfileTest, TheNextCrestIsWhereAClimbTurnsIntoADescent) {
    // down to a valley at z 40, up to a crest at z 70, down again
    Track("Course", {{0.0f, 0.0f}, {40.0f, -20.0f}, {70.0f, -5.0f}, {120.0f, -40.0f}});
    course.Refresh(engine, engine.CreateObject("Level").Identity());
    float crest = 0.0f;
    ASSERT_TRUE(course.NextCrest(0.0f, 200.0f, crest));
    EXPECT_NEAR(crest, 70.0f, 1.5f);
    ASSERT_TRUE(course.NextCrest(50.0f, 200.0f, crest));
    EXPECT_NEAR(crest, 70.0f, 1.5f);
    EXPECT_FALSE(course.NextCrest(0.0f, 50.0f, crest));    // beyond the range
    EXPECT_FALSE(course.NextCrest(75.0f, 200.0f, crest));  // only a descent is left
}

TEST_F(CourseProfileTest, WhereNoTrackLiesBetweenTwoTracksIsAGapAndItsRimIsACrest) {
    // A run-in to a rim at z 50, nothing until the far rim at z 90, 8 lower, then a landing slope.
    Track("RunIn", {{0.0f, 10.0f}, {40.0f, 0.0f}, {50.0f, 0.0f}});
    Track("Landing", {{40.0f, -8.0f}, {100.0f, -38.0f}}, {0.0f, 0.0f, 50.0f});
    course.Refresh(engine, engine.CreateObject("Level").Identity());
    ASSERT_EQ(course.Gaps().size(), 1u);
    EXPECT_NEAR(course.Gaps()[0].from, 50.0f, 0.01f);
    EXPECT_NEAR(course.Gaps()[0].to, 90.0f, 0.01f);
    EXPECT_EQ(course.GapAt(70.0f), &course.Gaps()[0]);
    EXPECT_EQ(course.GapAt(45.0f), nullptr);
    EXPECT_EQ(course.GapAt(95.0f), nullptr);
    EXPECT_EQ(course.NextGap(0.0f), &course.Gaps()[0]);
    EXPECT_EQ(course.NextGap(60.0f), nullptr);
    float crest = 0.0f;
    ASSERT_TRUE(course.NextCrest(10.0f, 200.0f, crest));  // the track ends at the rim, climb or not
    EXPECT_NEAR(crest, 50.0f, 0.01f);
    EXPECT_FALSE(course.NextCrest(10.0f, 30.0f, crest));
}

/// The crest search as plainly stated: a look every metre, the slope read over a metre on either side.
bool PlainCrest(const CourseProfile& course, float z, float range, float& crestZ, float climb) {
    bool climbing = false;
    const float end = std::min(z + range, course.EndZ());
    const CourseProfile::Gap* gap = course.NextGap(z);
    for (float at = z; at < end; at += 1.0f) {
        if (gap && at + 1.0f > gap->from) {
            crestZ = gap->from;
            return gap->from < end;
        }
        const float slope = course.SlopeAt(at, 2.0f);
        if (slope > climb) {
            climbing = true;
        } else if (climbing && slope < 0.0f) {
            crestZ = at;
            return true;
        }
    }
    return false;
}

class HillyCourseTest : public CourseProfileTest {
protected:
    void SetUp() override {
        // Hills of every steepness, rises and a top just either side of what the search takes for a
        // climb and a descent, a gap, and a landing run with a last hill.
        Track("Hills", {{0.0f, 0.0f},
                        {30.0f, -15.0f},
                        {50.0f, -5.0f},
                        {52.0f, -5.1f},
                        {80.0f, -30.0f},
                        {95.0f, -29.4f},
                        {100.0f, -25.0f},
                        {130.0f, -50.0f},
                        {140.0f, -49.4f},
                        {150.0f, -46.2f},
                        {170.0f, -46.4f},
                        {190.0f, -60.0f}});
        Track("Landing", {{0.0f, -60.0f}, {40.0f, -80.0f}, {60.0f, -70.0f}, {100.0f, -100.0f}},
              {0.0f, 0.0f, 210.0f});
        course.Refresh(engine, engine.CreateObject("Level").Identity());
        ASSERT_EQ(course.Gaps().size(), 1u);
    }
};

TEST_F(HillyCourseTest, TheCrestSearchFindsWhatALookEveryMetreFinds) {
    for (const float climb : {0.0f, 0.05f, 0.3f}) {
        for (float z = -5.0f; z < 320.0f; z += 0.37f) {
            SCOPED_TRACE(::testing::Message() << "climb " << climb << " from " << z);
            for (const float range : {40.0f, 400.0f}) {
                float fast = -1.0f, plain = -1.0f;
                const bool found = course.NextCrest(z, range, fast, climb);
                ASSERT_EQ(found, PlainCrest(course, z, range, plain, climb));
                if (found) {
                    ASSERT_EQ(fast, plain);  // the same z to the last bit
                }
            }
        }
    }
}

TEST_F(HillyCourseTest, NoHeightRisesAboveItsCeilingAndNoSlopeIsSteeperThanTheSteepest) {
    for (float z = course.StartZ(); z < 320.0f; z += 0.29f) {
        SCOPED_TRACE(z);
        float until = 0.0f;
        const float ceiling = course.CeilingFrom(z, until);
        ASSERT_GT(until, z);
        for (float at = z; at < std::min(until, z + 10.0f); at += 0.013f) {
            ASSERT_LE(course.HeightAt(at), ceiling);
        }
        for (const float span : {0.5f, 1.0f, 2.0f, 4.0f}) {
            ASSERT_LE(std::abs(course.SlopeAt(z, span)), course.Steepest());
        }
    }
    // Before the course there is no ceiling to go by.
    float until = 0.0f;
    EXPECT_GT(course.CeilingFrom(course.StartZ() - 1.0f, until), 1e6f);
}

}  // namespace
}  // namespace sleigh
