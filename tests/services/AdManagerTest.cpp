/*
 * Steps engines by hand through the ad manager's rewarded-video cycle. In test mode a request
 * queues a popup and stores its callback; GetReward calls the stored callbacks and empties the
 * list, while Fail empties it without calling them. On a device a request only logs, and no video
 * becomes ready. Waiting times are given as frame counts at 60 a second and checked just before
 * and just after the three-second mark.
 */
#include <gtest/gtest.h>

#include "GameRig.h"
#include "platform/core/Engine.h"
#include "services/AdManager.h"
#include "ui/PopupManager.h"
#include "ui/RewardedVideoPopup.h"

namespace sleigh {
namespace {

using testing::kFrame;

// Counts grants instead of setting a flag, so that a callback called twice would show.
class RewardCounter : public Behaviour {
public:
    int grants = 0;
    void Grant() { ++grants; }
};

// The base class of AdRig needs the mode while it is being constructed, so the config is returned
// complete, ready for the initialiser list.
EngineConfig Mode(bool testMode) {
    EngineConfig config;
    config.testMode = testMode;
    return config;
}

/// The game rig with the popup template and an ad manager, on a device or in test mode.
struct AdRig : testing::GameRig {
    explicit AdRig(bool testMode) : GameRig(Mode(testMode)) {
        // The popup template comes first because Queued reads PopupManager::instance, which must
        // exist by then.
        Instantiate("templates/ui/popups.json");
        ads = &engine.CreateObject("Ads").AddComponent<AdManager>();
        // This frame already counts towards the first load, so tests that measure from the start
        // must include it.
        engine.RunFrame(kFrame);
    }
    RewardCounter& MakeCounter() { return engine.CreateObject("Reward").AddComponent<RewardCounter>(); }
    size_t Queued() const { return PopupManager::instance->popupQueue.size(); }

    AdManager* ads = nullptr;
};

TEST(AdManagerTest, ARewardedVideoIsReadyThreeSecondsAfterStartAndAfterEachRewardOnlyInTestMode) {
    for (const bool testMode : {true, false}) {
        SCOPED_TRACE(testMode ? "test mode" : "device");
        AdRig rig(testMode);
        // One frame has run; 2.9 s later the load is still pending, 0.15 s after that it is done.
        rig.engine.RunFrames(174, kFrame);
        EXPECT_FALSE(rig.ads->HasRewardedVideo());
        rig.engine.RunFrames(9, kFrame);
        EXPECT_EQ(rig.ads->HasRewardedVideo(), testMode);
        rig.ads->GetReward();
        EXPECT_FALSE(rig.ads->HasRewardedVideo());
        // No extra frame precedes this wait, hence 175 and not 174: 175 frames are about 2.92 s,
        // and nine more make 184, about 3.07 s.
        rig.engine.RunFrames(175, kFrame);
        EXPECT_FALSE(rig.ads->HasRewardedVideo());
        rig.engine.RunFrames(9, kFrame);
        EXPECT_EQ(rig.ads->HasRewardedVideo(), testMode);
    }
}

TEST(AdManagerTest, TheCountdownStandsStillAtTimeScaleZero) {
    AdRig rig(true);
    rig.engine.time.timeScale = 0.0f;
    // 600 frames are ten seconds of unscaled time, more than three times the wait, so the
    // countdown must run on scaled time.
    rig.engine.RunFrames(600, kFrame);
    EXPECT_FALSE(rig.ads->HasRewardedVideo());
}

TEST(AdManagerTest, TwoRequestsAndOneRewardCallEachCallbackOnce) {
    AdRig rig(true);
    RewardCounter& a = rig.MakeCounter();
    RewardCounter& b = rig.MakeCounter();
    LogCapture log;
    rig.ads->ShowRewardedVideo(&a, &RewardCounter::Grant);
    rig.ads->ShowRewardedVideo(&b, &RewardCounter::Grant);
    const size_t first = log.Text().find("ShowRewardedVideo");
    EXPECT_NE(first, std::string::npos);
    EXPECT_GT(log.Text().find("TestingPopup with function"), first);
    EXPECT_EQ(rig.Queued(), 2u);
    EXPECT_EQ(rig.ads->RewardAction.Count(), 2u);

    // One reward serves both waiting requests. The list is empty afterwards, so the second
    // GetReward leaves both counts at 1.
    rig.ads->GetReward();
    EXPECT_EQ(a.grants, 1);
    EXPECT_EQ(b.grants, 1);
    rig.ads->GetReward();
    EXPECT_EQ(a.grants, 1);
    EXPECT_EQ(b.grants, 1);
}

TEST(AdManagerTest, FailDropsThePendingRewardsUncalled) {
    AdRig rig(true);
    RewardCounter& a = rig.MakeCounter();
    rig.ads->ShowRewardedVideo(&a, &RewardCounter::Grant);
    rig.ads->Fail();
    EXPECT_EQ(rig.ads->RewardAction.Count(), 0u);
    // Asking for the reward after the failure proves that the callback is gone and not merely
    // postponed.
    rig.ads->GetReward();
    EXPECT_EQ(a.grants, 0);
}

TEST(AdManagerTest, OnADeviceARequestOnlyLogs) {
    AdRig rig(false);
    RewardCounter& a = rig.MakeCounter();
    LogCapture log;
    rig.ads->ShowRewardedVideo(&a, &RewardCounter::Grant);
    // Covers the form that takes a callable as well as the one with a member function; on a device
    // neither stores a callback nor queues a popup.
    rig.ads->ShowRewardedVideo(&a, [&a] { a.Grant(); });
    EXPECT_TRUE(log.Contains("ShowRewardedVideo"));
    EXPECT_FALSE(log.Contains("TestingPopup with function"));
    EXPECT_EQ(rig.ads->RewardAction.Count(), 0u);
    EXPECT_EQ(rig.Queued(), 0u);
    rig.ads->GetReward();
    EXPECT_EQ(a.grants, 0);
}

TEST(AdManagerTest, ARequestWithoutACallbackFailsAfterTheSecondLogLine) {
    AdRig rig(true);
    LogCapture log;
    // The type is spelled out because it cannot be deduced from nullptr. This call lacks the
    // object, the next one has an object but an empty function.
    EXPECT_THROW(rig.ads->ShowRewardedVideo<RewardCounter>(nullptr, &RewardCounter::Grant), NullReference);
    EXPECT_THROW(rig.ads->ShowRewardedVideo(rig.ads, std::function<void()>()), NullReference);
    EXPECT_TRUE(log.Contains("TestingPopup with function"));
    // The exception comes before anything is stored or queued, so a failed request leaves no
    // half-made entry behind.
    EXPECT_EQ(rig.ads->RewardAction.Count(), 0u);
    EXPECT_EQ(rig.Queued(), 0u);
}

TEST(AdManagerTest, FailedLoadsAreRetriedByNameThreeSecondsLater) {
    using Event = void (AdManager::*)(const std::string&, int);
    const struct {
        Event event;
        const char* retry;
    } cases[] = {{&AdManager::OnRewardedAdFailedEvent, "LoadRewardedAd"},
                 {&AdManager::OnInterstitialFailedEvent, "LoadInterstitial"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retry);
        // Without the registered operations the retry shows up as a logged error when it falls due.
        Engine bare;
        AdManager& unregistered = bare.CreateObject("Ads").AddComponent<AdManager>();
        LogCapture log;
        (unregistered.*c.event)("unit", 3);
        // The retry is still pending after 175 frames, about 2.92 s; with the nine below, about
        // 3.07 s, it has fallen due and logs exactly one error.
        bare.RunFrames(175, kFrame);
        EXPECT_EQ(log.ErrorCount(), 0);
        bare.RunFrames(9, kFrame);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains(std::string("has no operation ") + c.retry)) << log.Text();

        AdRig rig(true);
        // Drops the error the bare engine has just logged, so that the count below covers only the
        // rig.
        log.Clear();
        (rig.ads->*c.event)("unit", 3);
        // 200 frames are about 3.3 s, past the due time, so an empty error log means the retry
        // found its operation by name.
        rig.engine.RunFrames(200, kFrame);
        EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    }
}

}  // namespace
}  // namespace sleigh
