/*
 * Turns requests for named effects into haptic plays of a fixed kind each. All of them pass
 * through one helper that reads the player's switch at the moment of the call, so flipping the
 * switch affects later requests only.
 */
#include "feedback/VibrationManager.h"

#include "platform/content/TypeBuilder.h"
#include "platform/haptics/HapticsService.h"

namespace sleigh {

namespace {
// The engine and its haptics are looked up only when enabled is true, so a request made with the
// switch off returns without touching either.
void PlayIf(bool enabled, HapticKind kind) {
    if (enabled) Engine::Current().Haptics().Play(kind);
}
}  // namespace

void VibrationManager::SmallVibration() { PlayIf(useVibration, HapticKind::LightImpact); }
void VibrationManager::MediumVibration() { PlayIf(useVibration, HapticKind::MediumImpact); }
void VibrationManager::StrongVibration() { PlayIf(useVibration, HapticKind::HeavyImpact); }
void VibrationManager::Victory() { PlayIf(useVibration, HapticKind::Success); }
void VibrationManager::Fail() { PlayIf(useVibration, HapticKind::Failure); }
void VibrationManager::ToggleVibration() { useVibration = !useVibration; }

void VibrationManager::Describe(TypeBuilder& t) {
    // The switch is registered as a plain field beside the operation that flips it, so it can also
    // be set directly.
    t.Field("useVibration", &VibrationManager::useVibration)
        .Operation("SmallVibration", &VibrationManager::SmallVibration)
        .Operation("MediumVibration", &VibrationManager::MediumVibration)
        .Operation("StrongVibration", &VibrationManager::StrongVibration)
        .Operation("Victory", &VibrationManager::Victory)
        .Operation("Fail", &VibrationManager::Fail)
        .Operation("ToggleVibration", &VibrationManager::ToggleVibration);
}

}  // namespace sleigh
