/*
 * Carries a rewarded-video request through without an ad network: in test mode the reward callback
 * is stored in RewardAction and a popup is queued, and the callback waits there until GetReward()
 * runs it or Fail() drops it. The loading countdown falls each frame and gates HasRewardedVideo()
 * alone. ShowRewardedVideo() does not consult it, so a caller that cares about readiness has to
 * ask first.
 */
#include "services/AdManager.h"

#include "platform/content/TypeBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "ui/PopupManager.h"
#include "ui/RewardedVideoPopup.h"

namespace sleigh {

void AdManager::FirstFrame() { _currentAdTime = adTime; }

void AdManager::EveryFrame() {
    loadingRewardedVideo -= Time::DeltaTime();
    _currentAdTime = 1.0f;
}

bool AdManager::HasRewardedVideo() const {
    // The countdown runs past zero, so the test is <= and not ==: with 0.1 s left, a frame of 0.25
    // s takes it to -0.15, which counts as loaded.
    return CanEverHaveRewardedVideo() && loadingRewardedVideo <= 0.0f;
}

bool AdManager::CanEverHaveRewardedVideo() const { return Engine::Current().TestMode(); }

void AdManager::ShowRewardedVideo(const void* key, std::function<void()> reward, const char* label) {
    // The mode is checked before the callback, so outside test mode an empty function is ignored
    // and does not throw.
    if (!BeginRewardedVideo()) return;
    if (!reward) throw NullReference("ShowRewardedVideo: no reward callback");
    // The label is appended to a std::string, so it must not be null.
    Log::Info(std::string("Reward callback: ") + label);
    // Stored before the popup is queued, so the reward is already waiting however soon GetReward()
    // follows.
    RewardAction.Register(key, std::move(reward), label);
    QueueTestPopup();
}

void AdManager::GetReward() {
    // The countdown restarts before the rewards run, so a reward that asks HasRewardedVideo() is
    // told false.
    loadingRewardedVideo = kRewardedReloadSeconds;
    RewardAction.Call();
    RewardAction.UnregisterAll();
}

// Unlike GetReward(), this leaves the countdown alone: a video that was ready is still ready for
// the next request.
void AdManager::Fail() { RewardAction.UnregisterAll(); }

void AdManager::OnRewardedAdFailedEvent(const std::string& /*adUnitId*/, int /*errorCode*/) {
    // The wait is the same for each error code and does not grow with repeated failures.
    Invoke("LoadRewardedAd", kRetrySeconds);
}

void AdManager::OnInterstitialFailedEvent(const std::string& /*adUnitId*/, int /*errorCode*/) {
    Invoke("LoadInterstitial", kRetrySeconds);
}

bool AdManager::BeginRewardedVideo() {
    Log::Info("ShowRewardedVideo");
    if (!Engine::Current().TestMode()) return false;
    Log::Info("TestingPopup with function");
    return true;
}

void AdManager::QueueTestPopup() { PopupManager::instance->AddPopupToQueue(&*RewardedVideoPopup::instance); }

void AdManager::RestartInterstitialPacing() {
    _canShowAd = false;
    _currentAdTime = adTime;
}

// LoadRewardedAd and LoadInterstitial are registered here with the spelling the failure handlers
// pass to Invoke; keep both places in step when renaming.
void AdManager::Describe(TypeBuilder& t) {
    t.Field("adTime", &AdManager::adTime)
        .Field("loadingRewardedVideo", &AdManager::loadingRewardedVideo)
        .Field("noVideosOnEditor", &AdManager::noVideosOnEditor)
        .Operation("GetReward", &AdManager::GetReward)
        .Operation("Fail", &AdManager::Fail)
        .Operation("InitializeRewardedAds", &AdManager::InitializeRewardedAds)
        .Operation("LoadRewardedAd", &AdManager::LoadRewardedAd)
        .Operation("OnRewardedAdLoadedEvent", &AdManager::OnRewardedAdLoadedEvent)
        .Operation("OnRewardedAdFailedEvent", &AdManager::OnRewardedAdFailedEvent)
        .Operation("OnRewardedAdFailedToDisplayEvent", &AdManager::OnRewardedAdFailedToDisplayEvent)
        .Operation("OnRewardedAdDisplayedEvent", &AdManager::OnRewardedAdDisplayedEvent)
        .Operation("OnRewardedAdClickedEvent", &AdManager::OnRewardedAdClickedEvent)
        .Operation("OnRewardedAdDismissedEvent", &AdManager::OnRewardedAdDismissedEvent)
        .Operation("InitializeBannerAds", &AdManager::InitializeBannerAds)
        .Operation("InitializeInterstitialAds", &AdManager::InitializeInterstitialAds)
        .Operation("LoadInterstitial", &AdManager::LoadInterstitial)
        .Operation("OnInterstitialLoadedEvent", &AdManager::OnInterstitialLoadedEvent)
        .Operation("OnInterstitialFailedEvent", &AdManager::OnInterstitialFailedEvent)
        .Operation("InterstitialFailedToDisplayEvent", &AdManager::InterstitialFailedToDisplayEvent)
        .Operation("OnInterstitialDismissedEvent", &AdManager::OnInterstitialDismissedEvent)
        .Operation("TryShowInterstitial", &AdManager::TryShowInterstitial);
}

}  // namespace sleigh
