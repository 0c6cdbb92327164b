/*
 * Checks the easing curves, which map progress from 0 to 1 onto eased progress, and the conversion
 * between eases and their names. Ends, clamping and names are tested by looping over AllEases,
 * while values in between come from a table.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/tween/Easing.h"

namespace sleigh {
namespace {

TEST(EasingTest, EveryEaseRunsFromZeroToOne) {
    // A new ease breaks this count, a prompt to add its values to the table below.
    ASSERT_EQ(AllEases().size(), 11u);
    for (Ease ease : AllEases()) {
        EXPECT_EQ(ApplyEase(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(ApplyEase(ease, 1.0f), 1.0f) << EaseName(ease);
        // The formulas themselves meet their ends: no jump just inside them.
        EXPECT_NEAR(ApplyEase(ease, 1e-4f), 0.0f, 2e-3f) << EaseName(ease);
        // Allowing 0.002 at a distance of 0.0001 leaves room for slopes of up to about 20.
        EXPECT_NEAR(ApplyEase(ease, 1.0f - 1e-4f), 1.0f, 2e-3f) << EaseName(ease);
    }
}

TEST(EasingTest, KnownValuesInside) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. OutBack and OutElastic pass 1 on the way, so
    // clamping may apply to the progress but not to the result.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},      {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(EasingTest, ProgressOutsideZeroToOneIsClamped) {
    for (Ease ease : AllEases()) {
        EXPECT_EQ(ApplyEase(ease, -2.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(ApplyEase(ease, 3.0f), 1.0f) << EaseName(ease);
    }
}

TEST(EasingTest, NamesParseBackToTheirEase) {
    for (Ease ease : AllEases()) EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    EXPECT_EQ(ParseEase("OutBounce"), Ease::OutBounce);
}

TEST(EasingTest, UnknownNameIsAnErrorNamingIt) {
    // "inquad" differs from a real name only in case, so matching must be case-sensitive.
    for (const char* bad : {"Wobble", "inquad", ""}) {
        try {
            ParseEase(bad);
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + std::string(bad) + "\""), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace sleigh
