/*
 * Checks that the vibration requests reach the haptics recorder in order, that one switch silences
 * them, and that the switch does not outlive the game. A harness must exist before the manager's
 * instance is used, since it supplies the running game.
 */
#include "feedback/VibrationManager.h"

#include <gtest/gtest.h>

#include "core/FlowHarness.h"

namespace sleigh {
namespace {

using testing::FlowHarness;

// The call order must match the list of kinds that the test compares against.
void PlayAll(VibrationManager& v) {
    v.SmallVibration();
    v.MediumVibration();
    v.StrongVibration();
    v.Victory();
    v.Fail();
}

TEST(VibrationManager, EachRequestPlaysItsKindUnlessSwitchedOff) {
    FlowHarness game(false);
    VibrationManager& vibration = VibrationManager::Instance();
    PlayAll(vibration);
    const std::vector<HapticKind> kinds{HapticKind::LightImpact, HapticKind::MediumImpact,
                                        HapticKind::HeavyImpact, HapticKind::Success, HapticKind::Failure};
    EXPECT_EQ(game.haptics.Kinds(), kinds);

    vibration.ToggleVibration();
    game.haptics.Clear();
    PlayAll(vibration);
    EXPECT_TRUE(game.haptics.Kinds().empty());

    vibration.ToggleVibration();
    // Nothing was recorded while the switch was off, so the list holds just these five without
    // another clear.
    PlayAll(vibration);
    EXPECT_EQ(game.haptics.Kinds(), kinds);
}

TEST(VibrationManager, AFreshStartHasVibrationOn) {
    {
        // The inner scope ends the first game before the second one starts.
        FlowHarness first;
        VibrationManager::Instance().ToggleVibration();
        ASSERT_FALSE(VibrationManager::Instance().useVibration);
    }
    FlowHarness second;
    EXPECT_TRUE(VibrationManager::Instance().useVibration);
}

}  // namespace
}  // namespace sleigh
