#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "StraightTrack.h"
#include "bot/AutoplayBot.h"
#include "platform/core/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Physics.h"
#include "platform/spline/SplinePath.h"

namespace sleigh {
namespace {

/// A straight-lined track through (z, y) points, read by the bot as its course.
void LayCourse(Engine& engine, AutoplayBot& bot, std::initializer_list<Vec2> zy) {
    testing::LayStraightTrack(engine, "Course", zy);
    bot.Course().Refresh(engine, engine.CreateObject("Level").Identity());
}

// The flight predictions the bot decides by, against the ballistic formulas: a ball of radius 1 thrown
// level at 25 m/s, 20 m above a flat track, with and without the dive's pull; and thrown level off the top
// of a 45° slope, which it meets at atan(2) from the horizontal, 18.4° off the ground.
TEST(AutoplayBotTest, FlightsMeetTheTrackWhereTheBallisticPathDoes) {
    const struct {
        const char* name;
        bool slope;
        float dive;
    } cases[] = {{"flat, floating", false, 0.0f},
                 {"flat, diving", false, 25.0f},
                 {"45 degree slope, floating", true, 0.0f},
                 {"45 degree slope, diving", true, 25.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        AutoplayBot bot(engine);
        const float fall = -Physics::Gravity().y + c.dive;
        if (c.slope) {
            LayCourse(engine, bot, {{0.0f, 0.0f}, {400.0f, -400.0f}});
            const AutoplayBot::Flight flight =
                bot.Predict({0.0f, std::sqrt(2.0f), 0.0f}, {0.0f, 0.0f, 25.0f}, c.dive);
            const float z = 2.0f * 25.0f * 25.0f / fall;  // where -fall z² / (2 v²) meets -z
            EXPECT_NEAR(flight.z, z, 2.0f);
            EXPECT_NEAR(flight.seconds, z / 25.0f, 0.1f);
            EXPECT_NEAR(flight.angle, std::atan(2.0f) * kRad2Deg - 45.0f, 1.0f);
        } else {
            LayCourse(engine, bot, {{0.0f, 0.0f}, {400.0f, 0.0f}});
            const AutoplayBot::Flight flight = bot.Predict({0.0f, 21.0f, 0.0f}, {0.0f, 0.0f, 25.0f}, c.dive);
            const float seconds = std::sqrt(2.0f * 20.0f / fall);
            EXPECT_NEAR(flight.seconds, seconds, 0.05f);
            EXPECT_NEAR(flight.z, 25.0f * seconds, 1.5f);
            EXPECT_NEAR(flight.angle, std::atan(fall * seconds / 25.0f) * kRad2Deg, 1.0f);
        }
    }
}

}  // namespace
}  // namespace sleigh
