/*
 * Switches between two icons according to whether the ad manager has a rewarded video ready. The
 * first frame removes the button where none can ever come; otherwise the state is polled each
 * frame, so the icons follow without a callback.
 */
#include "ui/RewardVideoButton.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "services/AdManager.h"

namespace sleigh {

void RewardVideoButton::FirstFrame() {
    const AdManager* ads = AdManager::Instance().Get();  // without one, every frame reports it
    if (ads && !ads->CanEverHaveRewardedVideo()) Owner().SetActive(false);
}

void RewardVideoButton::EveryFrame() {
    watchAdIcon->SetActive(AdManager::Instance().Unwrap().HasRewardedVideo());
    // The exact opposite of the line above, so one icon is shown at a time.
    loadingAdIcon->SetActive(!AdManager::Instance().Unwrap().HasRewardedVideo());
}

void RewardVideoButton::Reset() { rewardButton = GetComponent<Button>(); }

void RewardVideoButton::Describe(TypeBuilder& t) {
    t.Field("rewardButton", &RewardVideoButton::rewardButton)
        .Field("watchAdIcon", &RewardVideoButton::watchAdIcon)
        .Field("loadingAdIcon", &RewardVideoButton::loadingAdIcon)
        .Operation("Reset", &RewardVideoButton::Reset);
}

}  // namespace sleigh
