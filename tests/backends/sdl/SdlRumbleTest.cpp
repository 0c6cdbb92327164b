/*
 * Checks the strength and length of the rumble given for each listed haptic kind, and that a
 * request made with no gamepad is not accepted. PatternOf is called on the class itself, so the
 * first test needs no input object.
 */
#ifdef SLEIGH_HAS_WINDOW
#include <gtest/gtest.h>

#include <set>

#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlRumble.h"

namespace sleigh {
namespace {

TEST(SdlRumbleTest, EveryKindHasItsOwnStrengthAndLength) {
    const HapticKind kinds[] = {HapticKind::LightImpact, HapticKind::MediumImpact, HapticKind::HeavyImpact,
                                HapticKind::Success, HapticKind::Failure};
    std::set<float> strengths;
    std::set<uint32_t> lengths;
    for (HapticKind kind : kinds) {
        const SdlRumble::Pattern p = SdlRumble::PatternOf(kind);
        EXPECT_GT(p.strength, 0.0f);
        EXPECT_LE(p.strength, 1.0f);
        EXPECT_GT(p.durationMs, 0u);
        strengths.insert(p.strength);
        lengths.insert(p.durationMs);
    }
    // A set drops equal values, so five entries mean no two kinds share a strength; one shared
    // value would leave four.
    EXPECT_EQ(strengths.size(), 5u);
    EXPECT_EQ(lengths.size(), 5u);
    EXPECT_LT(SdlRumble::PatternOf(HapticKind::LightImpact).strength,
              SdlRumble::PatternOf(HapticKind::HeavyImpact).strength);
}

TEST(SdlRumbleTest, WithoutAGamepadNothingHappens) {
    SdlInput input;
    SdlRumble rumble(input);
    rumble.Play(HapticKind::HeavyImpact);
    EXPECT_FALSE(rumble.LastPlayAccepted());
}

}  // namespace
}  // namespace sleigh
#endif
