/*
 * Turns the player's answer in the dialog into a call on the ad manager. Each path ends in Close,
 * which acts once per showing.
 */
#include "ui/RewardedVideoPopup.h"

#include "platform/content/TypeBuilder.h"
#include "services/AdManager.h"

namespace sleigh {

Ref<UiPopup> RewardedVideoPopup::instance;

void RewardedVideoPopup::Created() { instance = this; }

void RewardedVideoPopup::Close() {
    if (IsClosing()) return;
    UiPopup::Close();
    AdManager::Instance().Unwrap().Fail();
}

void RewardedVideoPopup::Fail() { Close(); }

void RewardedVideoPopup::Success() {
    if (IsClosing()) return;  // its controls take no input while it fades
    // Must come before Close, which ends in the ad manager's Fail and would drop the pending
    // rewards.
    AdManager::Instance().Unwrap().GetReward();
    Close();
}

void RewardedVideoPopup::Describe(TypeBuilder& t) {
    UiPopup::Describe(t);
    t.Operation("Fail", &RewardedVideoPopup::Fail).Operation("Success", &RewardedVideoPopup::Success);
}

}  // namespace sleigh
