#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "StraightTrack.h"
#include "platform/core/Engine.h"
#include "sim/BallModel.h"
#include "sim/CourseProfile.h"

namespace sleigh {
namespace {

class BallModelTest : public ::testing::Test {
protected:
    void Lay(std::initializer_list<Vec2> zy, Vec3 origin = {}) {
        testing::LayStraightTrack(engine, ("Track" + std::to_string(++tracks)).c_str(), zy, origin);
    }
    void Read() { course.Refresh(engine, engine.CreateObject("Level").Identity()); }

    Engine engine;
    CourseProfile course;
    BallModel ball{course};
    int tracks = 0;
};

// A flat run-in to a rim at z 100 and a far rim 50 further on, 8 lower: from a flat rim a ball drops 8
// in 1.28 s, so 39 m/s is the least that clears it. A slow ball passes under the far track; one that
// only just fails to clear strikes the far rim's face.
TEST_F(BallModelTest, AGapIsClearedOnlyFastEnoughAndAShortFlightFallsIntoIt) {
    Lay({{0.0f, 0.0f}, {100.0f, 0.0f}});
    Lay({{50.0f, -8.0f}, {250.0f, -80.0f}}, {0.0f, 0.0f, 100.0f});
    Read();
    const BallModel::Flight slow = ball.TakeOff(100.0f, 25.0f);
    EXPECT_TRUE(slow.fell);
    EXPECT_FALSE(slow.struckRim);
    EXPECT_FALSE(slow.Lands(30.0f));
    const BallModel::Flight close = ball.TakeOff(100.0f, 38.0f);
    EXPECT_TRUE(close.fell);
    EXPECT_TRUE(close.struckRim);
    const BallModel::Flight fast = ball.TakeOff(100.0f, 55.0f);
    EXPECT_FALSE(fast.fell);
    EXPECT_GT(fast.z, 150.0f);
    EXPECT_TRUE(fast.Lands(30.0f));
}

TEST_F(BallModelTest, DivingGathersSpeedDownhillAndBrakesOnTheFlat) {
    Lay({{0.0f, 0.0f}, {100.0f, -36.4f}, {200.0f, -36.4f}});  // 20° down, then flat
    Read();
    const float coast = ball.Ride(0.0f, 30.0f, 100.0f, BallModel::Pedal::COAST);
    const float gain = ball.Ride(0.0f, 30.0f, 100.0f, BallModel::Pedal::GAIN);
    // Without the dive: v² grows by 2 g (drop - friction × length).
    const float expected = std::sqrt(30.0f * 30.0f + 2.0f * 9.81f * (36.4f - 0.08f * 100.0f));
    EXPECT_NEAR(coast, expected, 1.0f);
    EXPECT_GT(gain, coast + 20.0f);
    EXPECT_NEAR(ball.Ride(0.0f, 30.0f, 100.0f, BallModel::Pedal::BRAKE), coast, 0.01f);  // no brake downhill
    const float flat = ball.Ride(100.0f, 60.0f, 200.0f, BallModel::Pedal::COAST);
    const float braked = ball.Ride(100.0f, 60.0f, 200.0f, BallModel::Pedal::BRAKE);
    EXPECT_LT(flat, 60.0f);
    EXPECT_LT(braked, flat - 10.0f);
    EXPECT_GE(ball.Ride(100.0f, 30.0f, 200.0f, BallModel::Pedal::BRAKE), 25.0f);  // the ground's lowest speed
}

/// A ride as plainly stated: a step every metre, each on its own, with the slope read over the step.
float PlainRide(const BallModel& ball, const CourseProfile& course, float z, float speed, float toZ,
                BallModel::Pedal pedal) {
    const float g = -ball.gravity.y;
    float speedSq = speed * speed;
    for (float at = z; at < toZ; at += 1.0f) {
        const float slope = course.SlopeAt(at + 0.5f, 1.0f);
        const float cosine = 1.0f / std::sqrt(1.0f + slope * slope);
        const float along = 1.0f / cosine;
        const bool gains = slope < -ball.friction;
        const bool dives = (pedal == BallModel::Pedal::GAIN && gains) ||
                           (pedal == BallModel::Pedal::BRAKE && !gains && slope < 0.17f);
        const float pull =
            g + (dives ? ball.diveAccel * (pedal == BallModel::Pedal::GAIN ? 0.85f : 1.0f) : 0.0f);
        speedSq = std::max(speedSq - 2.0f * pull * (slope * cosine + ball.friction * cosine) * along, 0.0f);
        const float slowest = 25.0f / cosine;
        speedSq = std::max(speedSq, slowest * slowest);
    }
    return std::sqrt(speedSq);
}

TEST_F(BallModelTest, OneRideWithEachPedalIsThreeRides) {
    Lay({{0.0f, 0.0f},
         {30.0f, -15.0f},
         {50.0f, -12.0f},
         {80.0f, -30.0f},
         {100.0f, -29.0f},
         {140.0f, -31.0f}});
    Read();
    for (const float z : {-2.0f, 0.3f, 12.71f, 55.5f}) {
        for (const float speed : {0.0f, 30.0f, 61.5f}) {
            SCOPED_TRACE(::testing::Message() << z << " at " << speed);
            const BallModel::RideSpeeds each = ball.RideEach(z, speed, 120.0f);
            // To the last bit, and as a plain ride step by step: the bot's decisions rest on them.
            for (const auto& [pedal, reached] : {std::pair{BallModel::Pedal::COAST, each.coast},
                                                 std::pair{BallModel::Pedal::BRAKE, each.brake},
                                                 std::pair{BallModel::Pedal::GAIN, each.gain}}) {
                const float plain = PlainRide(ball, course, z, speed, 120.0f, pedal);
                EXPECT_EQ(reached, plain);
                EXPECT_EQ(ball.Ride(z, speed, 120.0f, pedal), plain);
            }
        }
    }
}

// Off a lip at z 100 over a long descent: the gates on the flight's path count once each, by their sign;
// those above it, behind the lip or beyond the landing do not.
TEST_F(BallModelTest, AFlightCountsTheGatesOnItsPathOnce) {
    Lay({{0.0f, 0.0f}, {100.0f, 0.0f}, {300.0f, -100.0f}});
    Read();
    const float speed = 40.0f;
    const BallModel::Flight clear = ball.TakeOff(100.0f, speed);
    ASSERT_TRUE(clear.Lands(45.0f));
    ASSERT_GT(clear.seconds, 1.0f);
    const auto gateAt = [&](float seconds, float rise, bool positive) {
        const Vec3 p = ball.PointAt(100.0f, speed, seconds);
        return BallModel::Gate{p.z, p.y + rise, 1.5f, 2.0f, positive};
    };
    ball.gates = {gateAt(0.3f, 0.0f, true),        gateAt(0.6f, 0.0f, true),
                  gateAt(0.9f, 0.0f, false),       gateAt(0.6f, 20.0f, false),
                  {50.0f, 1.0f, 1.5f, 2.0f, true}, {clear.z + 30.0f, -200.0f, 1.5f, 500.0f, true}};
    const BallModel::Flight flight = ball.TakeOff(100.0f, speed);
    EXPECT_EQ(flight.positiveGates, 2);
    EXPECT_EQ(flight.negativeGates, 1);
    // The gates change the count, not the path.
    EXPECT_EQ(flight.z, clear.z);
    EXPECT_EQ(flight.angle, clear.angle);
}

}  // namespace
}  // namespace sleigh
