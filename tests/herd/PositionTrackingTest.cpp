#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "herd/PositionTracking.h"
#include "platform/core/Engine.h"
#include "platform/core/Errors.h"

namespace sleigh {
namespace {

class PositionTrackingTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject& head = engine.CreateObject("Head");
    PositionTracking& trail = head.AddComponent<PositionTracking>();
};

TEST_F(PositionTrackingTest, TrailHoldsCountPointsAfterFirstFrameThenCountPlusOne) {
    head.Node().SetPosition({1.0f, 2.0f, 3.0f});
    trail.FirstFrame();
    ASSERT_EQ(trail.positions.size(), 20u);
    EXPECT_EQ(trail.positions.front(), (Vec3{1.0f, 2.0f, 3.0f}));
    trail.positions.clear();
    for (int frame = 1; frame <= 30; ++frame) {
        head.Node().SetPosition({0.0f, 0.0f, static_cast<float>(frame)});
        engine.RunFrame(1.0 / 60);
        ASSERT_EQ(trail.positions.size(), 21u);
        EXPECT_EQ(trail.positions.back().z, static_cast<float>(frame)) << "newest last";
    }
    EXPECT_EQ(trail.positions.front().z, 10.0f) << "the oldest of the last 21 frames first";
}

struct LookupCase {
    float d;
    std::optional<Vec3> expected;
};

TEST_F(PositionTrackingTest, DesiredPositionWalksBackAlongTheTrail) {
    // Oldest first: a zero-length segment in the middle; total length 7.
    trail.positions = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 7.0f}};
    const LookupCase cases[] = {{0.0f, Vec3{0.0f, 0.0f, 7.0f}},
                                {2.0f, Vec3{0.0f, 0.0f, 5.0f}},
                                {4.0f, Vec3{0.0f, 0.0f, 3.0f}},
                                {6.5f, Vec3{0.0f, 0.0f, 0.5f}},
                                {-1.0f, Vec3{0.0f, 0.0f, 8.0f}},
                                {7.0f, std::nullopt},
                                {9.0f, std::nullopt}};
    trail.PrepareLookups();
    for (const LookupCase& c : cases) {
        EXPECT_EQ(trail.FindDesiredPosition(c.d), c.expected) << "d = " << c.d;
        EXPECT_EQ(trail.FindPrepared(c.d), c.expected) << "prepared, d = " << c.d;
    }
    EXPECT_THROW(trail.DesiredPosition(7.0f), IndexOutOfRange);
}

TEST_F(PositionTrackingTest, ShortTrailsHaveNoAnswerButAnEmptyOneGivesZero) {
    trail.positions = {};
    EXPECT_EQ(trail.FindDesiredPosition(3.0f), Vec3::Zero());
    trail.positions = {{1.0f, 1.0f, 1.0f}};
    EXPECT_EQ(trail.FindDesiredPosition(0.0f), std::nullopt);
    trail.positions.assign(21, Vec3{4.0f, 0.0f, 4.0f});
    EXPECT_EQ(trail.FindDesiredPosition(0.0f), std::nullopt) << "a head standing still";
}

TEST_F(PositionTrackingTest, PreparedLookupsMatchTheWalkOnACurvedTrail) {
    trail.positions.clear();
    for (int i = 0; i <= 20; ++i) {
        const float a = 0.3f * static_cast<float>(i);
        trail.positions.push_back({10.0f * std::sin(a), 0.1f * static_cast<float>(i), 7.0f * a});
    }
    trail.PrepareLookups();
    for (float d = -2.0f; d < 60.0f; d += 0.37f)
        EXPECT_EQ(trail.FindPrepared(d), trail.FindDesiredPosition(d)) << d;
}

}  // namespace
}  // namespace sleigh
