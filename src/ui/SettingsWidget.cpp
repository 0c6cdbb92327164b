#include "ui/SettingsWidget.h"

#include "feedback/VibrationManager.h"
#include "platform/content/TypeBuilder.h"
#include "platform/tween/TweenPlayer.h"
#include "platform/ui/Image.h"

namespace sleigh {

void SettingsWidget::ToggleSettings() {
    if (open) {
        Close();
    } else {
        Open();
        SetupVibrationIcon();
    }
    open = !open;
}

void SettingsWidget::ToggleVibration() {
    VibrationManager::Instance().ToggleVibration();
    SetupVibrationIcon();
}

void SettingsWidget::SetupVibrationIcon() {
    vibrationIcon->sprite = VibrationManager::Instance().useVibration ? vibrationOn : vibrationOff;
}

void SettingsWidget::Open() {
    tweenAnimator->Play();
}

void SettingsWidget::Close() {
    tweenAnimator->Rewind();
}

void SettingsWidget::Describe(TypeBuilder& t) {
    t.Field("open", &SettingsWidget::open)
        .Field("vibrationOn", &SettingsWidget::vibrationOn)
        .Field("vibrationOff", &SettingsWidget::vibrationOff)
        .Field("tweenAnimator", &SettingsWidget::tweenAnimator)
        .Field("vibrationIcon", &SettingsWidget::vibrationIcon)
        .Operation("ToggleSettings", &SettingsWidget::ToggleSettings)
        .Operation("ToggleVibration", &SettingsWidget::ToggleVibration)
        .Operation("SetupVibrationIcon", &SettingsWidget::SetupVibrationIcon);
}

}  // namespace sleigh
