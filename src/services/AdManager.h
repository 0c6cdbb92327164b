#pragma once
#include <functional>
#include <string>

#include "platform/core/CallbackList.h"
#include "platform/core/Errors.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSingleton.h"

namespace sleigh {

class TypeBuilder;

/// The game's front for advertising. No ad network is connected: in test mode the rewarded-video popup
/// stands in for a video; on a device no rewarded video is ever available and no interstitial is shown.
class AdManager : public SceneSingleton<AdManager> {
public:
    static constexpr float kRewardedReloadSeconds = 3.0f;  ///< scaled seconds until a video counts as loaded
    static constexpr float kRetrySeconds = 3.0f;           ///< scaled seconds before a failed load is retried

    float adTime = 60.0f;                                 ///< interstitial pacing interval, seconds
    float loadingRewardedVideo = kRewardedReloadSeconds;  ///< seconds until a video is loaded; <= 0: ready
    bool noVideosOnEditor = false;                        ///< read by nothing
    CallbackList<> RewardAction;  ///< reward callbacks waiting for the current rewarded video

    void FirstFrame() override;
    /// Counts the rewarded-video load down by the scaled frame time, without a lower bound.
    void EveryFrame() override;

    /// True only in test mode and once `loadingRewardedVideo` has reached 0 or below.
    bool HasRewardedVideo() const;
    /// Whether a rewarded video can ever come here: only in test mode, as no ad network is connected.
    bool CanEverHaveRewardedVideo() const;
    /// Logs the request; in test mode registers `reward` (operation of `target`) and queues the
    /// rewarded-video popup. A null target throws NullReference after the second log line.
    template <class T>
    void ShowRewardedVideo(T* target, void (T::*reward)(), const char* label = "reward") {
        if (!BeginRewardedVideo()) return;
        if (!target) throw NullReference("ShowRewardedVideo: no reward callback");
        Log::Info(std::string("Reward callback: ") + DescribeType(typeid(T)) + "." + label);
        RewardAction.Register(target, reward, label);
        QueueTestPopup();
    }
    /// The same for a function registered under `key`; an empty function throws NullReference.
    void ShowRewardedVideo(const void* key, std::function<void()> reward, const char* label = "reward");
    /// A new video counts as loading for 3 s; runs every pending reward once, then drops them.
    void GetReward();
    /// Drops every pending reward without running it.
    void Fail();

    void InitializeRewardedAds() {}
    void LoadRewardedAd() {}
    void OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/) {}
    /// Retries LoadRewardedAd after 3 s of scaled time.
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/, int /*errorCode*/) {}
    void OnRewardedAdDisplayedEvent(const std::string& /*adUnitId*/) {}
    void OnRewardedAdClickedEvent(const std::string& /*adUnitId*/) {}
    void OnRewardedAdDismissedEvent(const std::string& /*adUnitId*/) {}
    void InitializeBannerAds() {}
    void InitializeInterstitialAds() { RestartInterstitialPacing(); }
    void LoadInterstitial() { RestartInterstitialPacing(); }
    void OnInterstitialLoadedEvent(const std::string& /*adUnitId*/) {}
    /// Retries LoadInterstitial after 3 s of scaled time.
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& /*adUnitId*/, int /*errorCode*/) {
        RestartInterstitialPacing();
    }
    void OnInterstitialDismissedEvent(const std::string& /*adUnitId*/) { RestartInterstitialPacing(); }
    /// No interstitial is ever shown.
    void TryShowInterstitial() {}

    static void Describe(TypeBuilder& t);

private:
    /// Writes the first log line; in test mode also the second and returns true.
    bool BeginRewardedVideo();
    void QueueTestPopup();
    void RestartInterstitialPacing();

    // Interstitial pacing state: written, never read, until an ad network is connected.
    float _currentAdTime = 60.0f;
    bool _canShowAd = false;
};

}  // namespace sleigh
