/*
 * Plays haptic kinds through the HapticsBackend interface and reads them back from the recorder
 * behind it, checking order, counts per kind and clearing. Repeated kinds are kept as separate
 * entries, so LightImpact counts two.
 */
#include <gtest/gtest.h>

#include "backends/headless/RecordingHaptics.h"

namespace sleigh {
namespace {

TEST(RecordingHapticsTest, RecordsKindsInOrder) {
    RecordingHaptics haptics;
    HapticsBackend& backend = haptics;
    backend.Play(HapticKind::LightImpact);
    backend.Play(HapticKind::Success);
    backend.Play(HapticKind::LightImpact);

    EXPECT_EQ(haptics.Kinds(), (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::Success,
                                                        HapticKind::LightImpact}));
    EXPECT_EQ(haptics.Count(HapticKind::LightImpact), 2);
    EXPECT_EQ(haptics.Count(HapticKind::Failure), 0);
    haptics.Clear();
    EXPECT_TRUE(haptics.Kinds().empty());
}

}  // namespace
}  // namespace sleigh
