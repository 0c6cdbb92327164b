/*
 * Opens and closes the settings panel of the HUD template by clicking its buttons. The panel's
 * vertical scale shows how far the animation has played, 0 when closed and 1 when open, while the
 * icon's sprite shows whether the vibration setting was read.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameRig.h"
#include "feedback/VibrationManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/SettingsWidget.h"

namespace sleigh {
namespace {

/// The HUD template's gear button with its panel.
class SettingsWidgetTest : public testing::GameTest {
protected:
    void SetUp() override {
        Instantiate("templates/ui/hud.json");
        engine.RunFrame(kFrame);
        widget = Find("SettingsButton").GetComponent<SettingsWidget>();
    }
    // Hides the rig's function of the same name and adds the template's root, so paths in the
    // tests start below the HUD.
    SceneObject& Find(const std::string& path) { return GameRig::Find("Hud/" + path); }
    void Click(const std::string& path) { Find(path).GetComponent<Button>()->Click(); }
    float PanelHeight() { return Find("SettingsButton/Panel").Node().LocalScale().y; }
    const std::string& IconSprite() {
        return Find("SettingsButton/Panel/VibrationButton/Icon").GetComponent<Image>()->sprite;
    }

    SettingsWidget* widget = nullptr;
};

TEST_F(SettingsWidgetTest, TogglingTwiceOpensThenPlaysThePanelBackToItsStartPose) {
    ASSERT_NE(widget, nullptr);
    VibrationManager::Instance().useVibration = false;
    EXPECT_FLOAT_EQ(PanelHeight(), 0.0f);

    Click("SettingsButton");
    EXPECT_TRUE(widget->open);
    EXPECT_EQ(IconSprite(), "vibration_off") << "the icon is refreshed when the panel opens";
    engine.RunFrames(30, kFrame);
    EXPECT_FLOAT_EQ(PanelHeight(), 1.0f);

    // Changed behind the widget's back while the panel is open, so a refresh on closing would show
    // up as the wrong sprite.
    VibrationManager::Instance().useVibration = true;
    Click("SettingsButton");
    EXPECT_FALSE(widget->open);
    EXPECT_EQ(IconSprite(), "vibration_off") << "closing leaves the icon alone";
    engine.RunFrames(30, kFrame);
    EXPECT_FLOAT_EQ(PanelHeight(), 0.0f);
}

TEST_F(SettingsWidgetTest, TheVibrationButtonFlipsTheSettingAndTheIcon) {
    Click("SettingsButton");
    // Begins with false because vibration is on at the start; the third click shows that the
    // button keeps alternating.
    for (const bool expected : {false, true, false}) {
        Click("SettingsButton/Panel/VibrationButton");
        EXPECT_EQ(VibrationManager::Instance().useVibration, expected);
        EXPECT_EQ(IconSprite(), expected ? "vibration_on" : "vibration_off");
    }
}

TEST_F(SettingsWidgetTest, AMissingAnimationFailsTheToggleWithoutFlippingIt) {
    // Without the animation the click must fail before the open flag changes, or the flag would
    // disagree with the panel still on the screen.
    widget->tweenAnimator.Reset();
    LogCapture log;
    Click("SettingsButton");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(widget->open);
}

}  // namespace
}  // namespace sleigh
