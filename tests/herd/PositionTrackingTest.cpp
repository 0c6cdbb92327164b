/*
 * Checks a trail of past head positions and the lookups that walk back along it from the newest
 * point by a given distance. Frames append the head's position and drop the oldest, while most
 * lookup tests write the positions directly to get known lengths. FindDesiredPosition answers one
 * distance, and FindAlong answers evenly spaced distances in one walk and has to agree with it
 * exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "GameRig.h"
#include "herd/PositionTracking.h"
#include "platform/core/Errors.h"

namespace sleigh {
namespace {

class PositionTrackingTest : public testing::GameTest {
protected:
    // Members are initialised in the order of declaration, so head must stay above trail, whose
    // initialiser uses it.
    SceneObject& head = engine.CreateObject("Head");
    PositionTracking& trail = head.AddComponent<PositionTracking>();
};

TEST_F(PositionTrackingTest, TrailHoldsCountPointsAfterFirstFrameThenCountPlusOne) {
    head.Node().SetPosition({1.0f, 2.0f, 3.0f});
    trail.FirstFrame();
    ASSERT_EQ(trail.positions.size(), 20u);
    EXPECT_EQ(trail.positions.front(), (Vec3{1.0f, 2.0f, 3.0f}));
    trail.positions.clear();
    // Long enough for the window over the trail's buffer to wrap several times; the first frame fills it
    // with where the head stands then.
    for (int frame = 1; frame <= 100; ++frame) {
        head.Node().SetPosition({0.0f, 0.0f, static_cast<float>(frame)});
        Frames(1);
        ASSERT_EQ(trail.positions.size(), 21u);
        // Points from before the first frame repeat that frame's position, hence the lower bound
        // of 1. At frame 5 points 0 to 16 hold 1 and points 17 to 20 hold 2 to 5.
        for (int i = 0; i < 21; ++i)
            ASSERT_EQ(trail.positions[static_cast<size_t>(i)].z,
                      static_cast<float>(std::max(1, frame - 20 + i)))
                << "frame " << frame << ", point " << i << ": oldest first, newest last";
    }
    EXPECT_EQ(trail.positions.front().z, 80.0f) << "the oldest of the last 21 frames first";
}

struct LookupCase {
    float d;
    std::optional<Vec3> expected;
};

TEST_F(PositionTrackingTest, DesiredPositionWalksBackAlongTheTrail) {
    // Oldest first: a zero-length segment in the middle; total length 7.
    trail.positions = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 7.0f}};
    // The distance 6.5 uses up the last segment of 4, passes the empty one and goes 2.5 into the
    // first, ending at 3 - 2.5 = 0.5. A negative distance extends the newest segment forward, so
    // -1 gives 8. A distance equal to the full length of 7 already has no answer.
    const LookupCase cases[] = {{0.0f, Vec3{0.0f, 0.0f, 7.0f}},
                                {2.0f, Vec3{0.0f, 0.0f, 5.0f}},
                                {4.0f, Vec3{0.0f, 0.0f, 3.0f}},
                                {6.5f, Vec3{0.0f, 0.0f, 0.5f}},
                                {-1.0f, Vec3{0.0f, 0.0f, 8.0f}},
                                {7.0f, std::nullopt},
                                {9.0f, std::nullopt}};
    for (const LookupCase& c : cases) EXPECT_EQ(trail.FindDesiredPosition(c.d), c.expected) << "d = " << c.d;
    EXPECT_THROW(trail.DesiredPosition(7.0f), IndexOutOfRange);
}

TEST_F(PositionTrackingTest, ShortTrailsHaveNoAnswerButAnEmptyOneGivesZero) {
    trail.positions = {};
    EXPECT_EQ(trail.FindDesiredPosition(3.0f), Vec3::Zero());
    trail.positions = {{1.0f, 1.0f, 1.0f}};
    EXPECT_EQ(trail.FindDesiredPosition(0.0f), std::nullopt);
    // The length is 0 here, and a distance must be less than the length, so even 0 finds nothing.
    trail.positions.assign(21, Vec3{4.0f, 0.0f, 4.0f});
    EXPECT_EQ(trail.FindDesiredPosition(0.0f), std::nullopt) << "a head standing still";
}

TEST_F(PositionTrackingTest, OneWalkAlongTheTrailAnswersEveryLookupOfAPassAsSingleLookupsDo) {
    // A curved trail with pauses (repeated points), as a head that stops and turns lays it.
    trail.positions.clear();
    for (int i = 0; i <= 40; ++i) {
        // Integer division maps 6 and 7 both to 6, so x and z hold still for two points while y
        // keeps rising by 0.1.
        const float a = 0.3f * static_cast<float>(i / 2 * 2);
        trail.positions.push_back({10.0f * std::sin(a), 0.1f * static_cast<float>(i), 7.0f * a});
    }
    const float length = trail.Length();
    std::vector<Vec3> found;
    for (const float spacing : {0.0f, 0.37f, 2.5f, 5.0f, 13.0f, -1.0f}) {
        SCOPED_TRACE(spacing);
        // The limit is inclusive: lookups 0 to 60 give up to 61 answers. The vector is reused
        // between spacings, so the size check also catches results left over from the last one.
        const int answered = trail.FindAlong(spacing, 60, found);
        ASSERT_EQ(answered, static_cast<int>(found.size()));
        int expected = 0;
        // The bound on the count is needed because a spacing of zero or below never runs off the
        // end of the trail.
        while (expected <= 60 && trail.FindDesiredPosition(spacing * static_cast<float>(expected)))
            ++expected;
        EXPECT_EQ(answered, expected) << "the walk ends at the first lookup beyond the trail";
        for (int i = 0; i < answered; ++i)
            EXPECT_EQ(found[static_cast<size_t>(i)],
                      trail.FindDesiredPosition(spacing * static_cast<float>(i)))
                << "lookup " << i;
        if (spacing > 0.0f) {
            EXPECT_LT(spacing * static_cast<float>(answered - 1), length);
        }
    }
    trail.positions.assign(5, Vec3{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(trail.FindAlong(5.0f, 3, found), 0) << "a head standing still answers nothing";
    trail.positions.clear();
    EXPECT_EQ(trail.FindAlong(5.0f, 3, found), 4) << "an empty trail answers zero, as a single lookup does";
    EXPECT_EQ(found.back(), Vec3::Zero());
}

}  // namespace
}  // namespace sleigh
