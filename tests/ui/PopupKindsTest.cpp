/*
 * Runs the settings popup and the rewarded video popup from their real template, pressing their
 * buttons and stepping frames by hand. The settings tests compare the vibration setting with the
 * icon's sprite. The video tests follow a reward from its request through the ad manager and the
 * popup queue to the pressed button, including the case with no ad manager at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameRig.h"
#include "feedback/VibrationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "ui/PopupManager.h"
#include "ui/RewardedVideoPopup.h"
#include "ui/SettingsPopup.h"

namespace sleigh {
namespace {

// Stands in for a game object that asks for a reward; the count tells a reward granted twice from
// one granted once.
class RewardCounter : public Behaviour {
public:
    int grants = 0;
    void Grant() { ++grants; }
};

/// The popup template as the main scene holds it, in test mode.
class PopupKindsTest : public testing::GameTest {
protected:
    // Static because the constructor below calls it to build the argument for the base class,
    // before this object's own members exist.
    static EngineConfig TestModeConfig() {
        EngineConfig config;
        config.testMode = true;
        return config;
    }
    PopupKindsTest() : GameTest(TestModeConfig()) {}
    void SetUp() override {
        Instantiate("templates/ui/popups.json");
        // Popups are hidden by the first frame, so the tests begin with none on the screen.
        engine.RunFrame(kFrame);
        manager = PopupManager::instance.Get();
    }
    SceneObject& Find(const std::string& path) { return GameRig::Find("Popups/" + path); }
    void Click(const std::string& path) { Find(path).GetComponent<Button>()->Click(); }
    const std::string& VibrationSprite() {
        return Find("SettingsPopup/Panel/VibrationButton/Icon").GetComponent<Image>()->sprite;
    }
    // Calls the operation by its name, as text, and then runs a frame so that the manager can show
    // the queued popup.
    void OpenSettings() {
        engine.CallOperation(*SettingsPopup::instance, "AddPopupToQueue");
        engine.RunFrame(kFrame);
    }
    RewardCounter& MakeCounter() { return engine.CreateObject("Reward").AddComponent<RewardCounter>(); }

    PopupManager* manager = nullptr;
};

TEST_F(PopupKindsTest, TogglingVibrationFlipsTheSettingAndTheIconAtOnce) {
    OpenSettings();
    ASSERT_TRUE(SettingsPopup::instance->Owner().ActiveSelf());
    EXPECT_EQ(VibrationSprite(), "vibration_on");
    const struct {
        bool useVibration;
        const char* sprite;
    } afterClick[] = {{false, "vibration_off"}, {true, "vibration_on"}};
    // Two clicks cover both directions, and the sprite is read with no frame in between, so the
    // icon must change within the click itself.
    for (const auto& expected : afterClick) {
        Click("SettingsPopup/Panel/VibrationButton");
        EXPECT_EQ(VibrationManager::Instance().useVibration, expected.useVibration);
        EXPECT_EQ(VibrationSprite(), expected.sprite);
    }
    Click("SettingsPopup/Panel/CloseButton");
    engine.RunFrames(10, kFrame);
    EXPECT_FALSE(SettingsPopup::instance->Owner().ActiveSelf());
    EXPECT_TRUE(manager->popupQueue.empty());
}

TEST_F(PopupKindsTest, ShowingTheSettingsMatchesASettingChangedElsewhere) {
    // The setting is changed without going through the popup's button, so only a refresh on
    // showing can make the icon right.
    VibrationManager::Instance().useVibration = false;
    OpenSettings();
    EXPECT_EQ(VibrationSprite(), "vibration_off");
}

TEST_F(PopupKindsTest, SuccessRunsEachRewardOnceAndFailRunsNone) {
    AdManager& ads = engine.CreateObject("Ads").AddComponent<AdManager>();
    const struct {
        const char* button;
        int grants;
    } cases[] = {{"SuccessButton", 1}, {"FailButton", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // New counters for each case keep the grants of the success case out of the fail case.
        RewardCounter& a = MakeCounter();
        RewardCounter& b = MakeCounter();
        // Two requests wait behind one popup: a single press must settle both, granting 1 to each
        // on success and 0 on failure.
        ads.ShowRewardedVideo(&a, &RewardCounter::Grant);
        ads.ShowRewardedVideo(&b, &RewardCounter::Grant);
        engine.RunFrame(kFrame);
        ASSERT_EQ(manager->currentPopup.Get(), RewardedVideoPopup::instance.Get());
        ASSERT_TRUE(RewardedVideoPopup::instance->Owner().ActiveSelf());

        Click("RewardedVideoPopup/Panel/" + std::string(c.button));
        EXPECT_EQ(a.grants, c.grants);
        EXPECT_EQ(b.grants, c.grants);
        EXPECT_EQ(ads.RewardAction.Count(), 0u);
        EXPECT_TRUE(RewardedVideoPopup::instance->hide);
        // Asks for the reward again after the list was emptied; the counts must stay as they were,
        // at 1 or 0.
        ads.GetReward();
        EXPECT_EQ(a.grants, c.grants) << "nothing is left for a later reward";

        // Each request queued the popup once; the second display closes empty-handed.
        engine.RunFrame(kFrame);
        Click("RewardedVideoPopup/Panel/FailButton");
        engine.RunFrames(10, kFrame);
        EXPECT_TRUE(manager->popupQueue.empty());
        EXPECT_FALSE(RewardedVideoPopup::instance->Owner().ActiveSelf());
    }
}

TEST_F(PopupKindsTest, ClosingTheVideoPopupWithoutAnAdManagerClosesItAndLogsTheFailure) {
    manager->AddPopupToQueue(RewardedVideoPopup::instance.Get());
    engine.RunFrame(kFrame);
    LogCapture log;
    // With no ad manager in the scene the click handler fails, yet the popup must still hide and
    // leave the queue.
    Click("RewardedVideoPopup/Panel/FailButton");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("no live"));
    EXPECT_TRUE(RewardedVideoPopup::instance->hide);
    EXPECT_TRUE(manager->popupQueue.empty()) << "the base close had already reported";
}

}  // namespace
}  // namespace sleigh
